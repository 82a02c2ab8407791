// Tralmet's main window: the material path, the run with its progress and abort, and the result
// list. A run goes on a worker thread that touches only the converter library and the file
// system; what it reports reaches the window through CallAfter.
#pragma once

#include <wx/dialog.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "converter/conv_results.h"

class wxButton;
class wxGauge;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;
class CConvBatch;

// The window's control ids.
enum : int {
  kConvIdConvert = 1,
  kConvIdClose = 2,
  kConvIdAbout = 16,
  kConvIdPath = 1000,
  kConvIdBrowse = 1001,
  kConvIdStatus = 1004,
  kConvIdResults = 1005,
  kConvIdAbort = 1006,
  kConvIdGauge = 1007,
  kConvIdCounter = 1008,
};

class DlgConverterC : public wxDialog {
 public:
  // `start` says what the command line asked for; with a folder the run starts as soon as the
  // window is shown. `program_folder` (internal path) holds the player files; "" for the
  // program-folder look-up. `exit_status` (not owned, may be null) receives the program's exit
  // status after an automatic run.
  DlgConverterC(wxWindow* parent, const ConvStart& start, std::string program_folder, int* exit_status);
  ~DlgConverterC() override;

  bool IsRunning() const { return running_; }
  // The result list as the window holds it.
  const ConvResultList& GetResults() const { return results_; }
  // Tests: called on the worker thread after each material and walked folder, before the abort
  // flag is read.
  void SetWorkerHook(std::function<void()> hook) { worker_hook_ = std::move(hook); }

 private:
  class WorkerSink;

  void OnConvert(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnAbort(wxCommandEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  void StartRun(bool automatic);
  // Worker reports, on the GUI thread.
  void Counted(int count);
  void AddResult(const std::string& line, bool top);
  void FitResultColumn();
  void Finished(int converted, bool any_failed);
  void ShowBox(const std::string& text);
  void SetRunning(bool running);

  std::string program_folder_;
  int* exit_status_;
  ConvStart start_;

  wxTextCtrl* path_ = nullptr;
  wxButton* convert_ = nullptr;
  wxButton* close_ = nullptr;
  wxButton* browse_ = nullptr;
  wxButton* abort_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxStaticText* counter_ = nullptr;
  wxGauge* gauge_ = nullptr;
  // One column as wide as the longest result line, so that the list scrolls sideways to show it.
  wxListCtrl* list_ = nullptr;

  ConvResultList results_;
  bool running_ = false;
  bool automatic_run_ = false;
  std::atomic<bool> abort_requested_{false};
  std::unique_ptr<CConvBatch> batch_;
  std::unique_ptr<WorkerSink> sink_;
  std::thread worker_;
  std::function<void()> worker_hook_;
};

// The About box: icon, "教材コンバータ Version 2.3" and OK.
class DlgConverterAboutC : public wxDialog {
 public:
  explicit DlgConverterAboutC(wxWindow* parent);
};

// The program's icon (a small picture of ours).
wxIcon ConverterIcon();
