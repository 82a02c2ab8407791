// The private messages an editing view answers: which messages need the document's key, and
// what the course close does to the main window's save-without-asking flag.
#include "core/viewmsg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/viewscroll.h"
#include "core/winmsg.h"

namespace {

using ::testing::_;
using ::testing::Return;

// Drives DispatchViewMessage with gmock versions of a view and its document, so each test lists
// the calls a message must cause and gmock checks the counts when the mocks are destroyed. Send
// passes a key as the messages carry it, as a pointer in wparam. The view supplies both its
// document and its own key. The save-without-asking flag outlives a test, so the test that changes
// it resets it.
class MockDocument : public ViewDocumentI {
 public:
  MOCK_METHOD(std::string, GetDocumentKey, (), (override));
  MOCK_METHOD(bool, IsModified, (), (override));
  MOCK_METHOD(void, SetModified, (), (override));
  MOCK_METHOD(void, ClearModified, (), (override));
  MOCK_METHOD(bool, SaveDocument, (), (override));
  MOCK_METHOD(void, AttachView, (void*), (override));
  MOCK_METHOD(void, OnViewActivated, (bool, void*, void*), (override));
  MOCK_METHOD(void, SyncTree, (void*), (override));
  MOCK_METHOD(void, ChangeDescription, (), (override));
  MOCK_METHOD(void, EditScreenProperties, (void*, const std::string&, std::uintptr_t, bool, int), (override));
  MOCK_METHOD(VRect, GetContentExtent, (), (override));
};

class MockView : public ViewMessageHostI {
 public:
  explicit MockView(ViewDocumentI* doc) : doc_(doc) {}
  ViewDocumentI* GetViewDocument() override { return doc_; }
  std::string GetDocumentKey() override { return "F0000012"; }
  MOCK_METHOD(bool, IsViewType, (int), (override));
  MOCK_METHOD(bool, IsModified, (), (override));
  MOCK_METHOD(void, OnEditorNotify, (std::uintptr_t, std::intptr_t), (override));
  MOCK_METHOD(void, RunPropertiesCommand, (), (override));
  MOCK_METHOD(void, RepaintAll, (), (override));
  MOCK_METHOD(void, CloseDocument, (), (override));

 private:
  // Not owned, so a test declares the document before the view. Null makes a view without a
  // document.
  ViewDocumentI* doc_;
};

// Fails the calling test if the dispatcher does not claim the message, even one meant to have no
// effect. The key goes by address, so the string must live until the call returns.
std::intptr_t Send(ViewMessageHostI& view, unsigned message, const char* key, std::intptr_t lparam = 0) {
  std::intptr_t result = -1;
  EXPECT_TRUE(DispatchViewMessage(view, message, reinterpret_cast<std::uintptr_t>(key), lparam, &result));
  return result;
}

TEST(ViewMessages, KeyedMessagesActOnlyOnTheirDocumentWhateverTheCase) {
  struct Row {
    const char* key;
    bool acts;
  };
  const Row rows[] = {{"F0000012", true}, {"f0000012", true}, {"f0000012 ", false},
                      {"f0000013", false}, {"", false},        {nullptr, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key ? row.key : "(null)");
    MockDocument doc;
    MockView view(&doc);
    const int times = row.acts ? 1 : 0;
    // On a row that must not act this is Times(0), which turns a call into a failure. The mocks
    // are made anew for each row, so counts do not add up.
    EXPECT_CALL(doc, SetModified()).Times(times);
    EXPECT_CALL(doc, ChangeDescription()).Times(times);
    EXPECT_CALL(view, CloseDocument()).Times(times);
    Send(view, UM_VIEW_SET_MODIFIED, row.key);
    Send(view, UM_VIEW_CHANGE_DESCRIPTION, row.key);
    Send(view, UM_VIEW_CLOSE_DOCUMENT, row.key);
  }
}

TEST(ViewMessages, ShowPropertiesRunsTheFlowchartCommandOrTheScreenProperties) {
  MockDocument doc;
  MockView flow(&doc), screen(&doc);
  EXPECT_CALL(flow, IsViewType(1)).WillRepeatedly(Return(true));
  EXPECT_CALL(screen, IsViewType(1)).WillRepeatedly(Return(false));
  EXPECT_CALL(flow, RunPropertiesCommand()).Times(1);
  EXPECT_CALL(screen, RunPropertiesCommand()).Times(0);
  // The expected key is F0000012 as the view spells it, not f0000012 as the message sends it.
  EXPECT_CALL(doc, EditScreenProperties(&screen, "F0000012", 0u, false, 0)).Times(1);
  Send(flow, UM_VIEW_SHOW_PROPERTIES, "f0000012");
  Send(screen, UM_VIEW_SHOW_PROPERTIES, "f0000012");
  Send(screen, UM_VIEW_SHOW_PROPERTIES, "d0000001");  // another document: nothing
}

TEST(ViewMessages, CourseCloseSavesWithoutAskingAndPutsTheFlagBack) {
  // Starting from 0 shows that the flag is raised, starting from 1 that it is put back and not
  // just cleared.
  for (int before : {0, 1}) {
    SCOPED_TRACE(before);
    SetSaveWithoutAsking(before);
    MockDocument doc;
    MockView view(&doc);
    int during = -1;
    // The flag is read inside CloseDocument because it is already restored once Send returns.
    EXPECT_CALL(view, CloseDocument()).WillOnce([&] { during = GetSaveWithoutAsking(); });
    Send(view, UM_VIEW_CLOSE_DOCUMENT, "f0000012", 1);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(GetSaveWithoutAsking(), before);

    // Any other lparam closes with the flag as it is.
    EXPECT_CALL(view, CloseDocument()).WillOnce([&] { during = GetSaveWithoutAsking(); });
    Send(view, UM_VIEW_CLOSE_DOCUMENT, "f0000012", 2);
    // With before at 0, during still holds 1 from the first close, so this passes only if the
    // second close ran and found the flag at 0.
    EXPECT_EQ(during, before);
  }
  // The last round leaves the flag at 1, which later tests in the same process would inherit.
  SetSaveWithoutAsking(0);
}

TEST(ViewMessages, UnkeyedMessagesNeedADocumentOrAnOutput) {
  MockDocument doc;
  MockView view(&doc), bare(nullptr);
  EXPECT_CALL(doc, SaveDocument()).WillOnce(Return(true));
  EXPECT_CALL(doc, ClearModified()).Times(1);
  EXPECT_CALL(doc, SyncTree(&view)).Times(1);
  EXPECT_CALL(view, RepaintAll()).Times(1);
  EXPECT_CALL(view, OnEditorNotify(5u, 6)).Times(1);
  // Both views get the same three messages, but the expectations above allow one call each, so the
  // view with the null document must accept them and do nothing.
  for (MockView* v : {&view, &bare}) {
    Send(*v, UM_VIEW_SAVE, nullptr);
    Send(*v, UM_VIEW_CLEAR_MODIFIED, nullptr);
    Send(*v, UM_VIEW_SYNC_TREE, nullptr);
  }
  Send(view, UM_VIEW_REPAINT, nullptr);
  std::intptr_t result;
  EXPECT_TRUE(DispatchViewMessage(view, UM_VIEW_EDITOR_NOTIFY, 5, 6, &result));

  // Exactly two answers are set up, so a third question from the null-output message below would
  // fail the test.
  EXPECT_CALL(view, IsModified()).WillOnce(Return(true)).WillOnce(Return(false));
  int modified = -1;
  Send(view, UM_VIEW_QUERY_MODIFIED, reinterpret_cast<const char*>(&modified));
  EXPECT_EQ(modified, 1);
  Send(view, UM_VIEW_QUERY_MODIFIED, reinterpret_cast<const char*>(&modified));
  EXPECT_EQ(modified, 0);
  Send(view, UM_VIEW_QUERY_MODIFIED, nullptr);  // no output: IsModified is not even asked
}

TEST(ViewMessages, OtherMessagesAreNotTheViewBases) {
  MockDocument doc;
  MockView view(&doc);
  std::intptr_t result = 42;
  EXPECT_FALSE(DispatchViewMessage(view, VT_WM_USER + 222, 0, 0, &result));
  EXPECT_FALSE(DispatchViewMessage(view, 0, 0, 0, &result));
  EXPECT_EQ(result, 42);
}

}  // namespace
