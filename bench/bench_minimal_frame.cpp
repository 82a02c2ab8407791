// The anchor of the start-up benchmark (bench/startup_vs_wx.sh): the least a wxWidgets program
// does before its first window shows. One empty frame, shown from OnInit, linked with wx's core
// and base libraries only.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalFrameApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Minimal frame", wxDefaultPosition, wxSize(800, 600));
    frame->Show(true);
    return true;
  }
};

wxIMPLEMENT_APP(MinimalFrameApp);
