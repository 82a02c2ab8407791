// The screen-group property dialog "画面群ﾌﾟﾛﾊﾟﾃｨ - ": the screen group's name, the folder of its flow
// file, its guidance strategy, the back button or random presentation of its questions (all or a
// given number), and its entry and exit texts. Its goals and response categories pass through
// unchanged. It writes nothing itself: the course tree stores what it gives back after OK. The
// rules are FlowPropertiesFormC (learning/flowprops.h); this window loads its controls from it and
// hands it every click.
#pragma once

#include <wx/dialog.h>

#include "learning/flowprops.h"

class DlgPropFlowWxC : public wxDialog {
 public:
  enum {
    ID_STRATEGY = 1101,
    ID_EXIT = 1800,
    ID_ENTRY = 1801,
    ID_NAME = 1806,
    ID_PLACE = 1920,
    ID_RANDOM_BOX = 2014,
    ID_COUNT = 2015,
    ID_BACK = 2016,
    ID_RANDOM = 2017,
    ID_ALL = 2018,
    ID_SOME = 2019,
    ID_NUMBER = 2020,
  };

  // `values.mode` non-zero offers "ＭＩＲＮ" whatever the strategy; `values.path` is the folder of
  // the flow file and `values.count` the number of questions.
  DlgPropFlowWxC(wxWindow* parent, const FLOW_PROPERTY_VALUES& values);

  // What OK gave back: name, strategy (an index into the list as shown), entry and exit texts,
  // goals and categories as given, presentation mode and question choice.
  const FLOW_PROPERTY_VALUES& Result() const { return result_; }

 private:
  void ShowControls();
  void OnOk();

  FlowPropertiesFormC form_;
  FLOW_PROPERTY_VALUES result_;
};
