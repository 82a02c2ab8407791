#include "core/vcoord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// A level that counts how often it is destroyed.
struct CountedCoord : VCoordC {
  int* deaths;
  CountedCoord(VCoordC* parent, int* d) : VCoordC(parent), deaths(d) {}
  ~CountedCoord() override { ++*deaths; }
};

TEST(VCoord, WorkedValues) {
  VCoordC screen;
  EXPECT_EQ(screen.PointTenthsToLogical(105), 14);
  screen.SetZoom(150);
  EXPECT_EQ(screen.LPtoDPLength(14), 21);
  EXPECT_EQ(screen.DPtoLPLength(21), 14);
  screen.SetZoom(25);
  EXPECT_EQ(screen.LPtoDPLength(3), 0);

  VCoordC print;
  print.SetDevice(VCoordC::kPrinting, VCoordC::kUnitTenthMillimetre, 600, 600);
  EXPECT_EQ(print.LPtoDPLength(254), 600);  // one inch
  EXPECT_EQ(print.LogicalToPointTenths(254), 720);
  EXPECT_EQ(print.PointTenthsToLogical(720), 254);
}

TEST(VCoord, LengthsOverTheZoomRangeInBothUnitModes) {
  // At 254 dpi a tenth of a millimetre is one device pixel at 100 %, as a pixel is in mode 0, so
  // both modes scale 400 units to 4 x zoom pixels, and those pixels back to 400 units.
  for (int mode : {VCoordC::kUnitPixels, VCoordC::kUnitTenthMillimetre}) {
    for (int zoom : {25, 50, 75, 100, 125, 150, 175, 200}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " zoom " << zoom);
      VCoordC root;
      root.SetDevice(0, mode, 254, 254);
      root.SetZoom(zoom);
      VCoordC frame(&root);
      frame.SetOrigin(37, 11);
      EXPECT_EQ(frame.GetZoom(), zoom);
      EXPECT_EQ(frame.LPtoDPLength(400), 4 * zoom);
      EXPECT_EQ(frame.DPtoLPLength(4 * zoom), 400);
      // A rectangle keeps its converted size wherever it lies.
      for (int x : {-13, 0, 7, 333}) {
        VRect r = frame.LPtoDPRect(x, x, x + 400, x + 40);
        EXPECT_EQ(r.Width(), 4 * zoom) << x;
        EXPECT_EQ(r.Height(), frame.LPtoDPLength(40)) << x;
      }
    }
  }
}

TEST(VCoord, NegativeLengthsConvertSymmetrically) {
  VCoordC pixels;
  pixels.SetZoom(150);
  EXPECT_EQ(pixels.LPtoDPLength(-3), -4);  // -4.5 truncated toward zero
  EXPECT_EQ(pixels.LPtoDPLength(3), 4);
  EXPECT_EQ(pixels.DPtoLPLength(-5), -3);
  EXPECT_EQ(pixels.DPtoLPLength(5), 3);

  VCoordC tenths;
  tenths.SetDevice(0, VCoordC::kUnitTenthMillimetre, 96, 96);
  EXPECT_EQ(tenths.LPtoDPLength(-2), -1);  // -0.756 rounded to nearest
  EXPECT_EQ(tenths.LPtoDPLength(2), 1);
  EXPECT_EQ(tenths.LPtoDPLength(-1), 0);  // -0.378
  EXPECT_EQ(tenths.DPtoLPLength(-96), -254);
}

TEST(VCoord, FontSizesIgnoreTheZoomAndModeZeroGivesWholePoints) {
  VCoordC c;
  c.SetZoom(200);
  EXPECT_EQ(c.PointTenthsToLogical(105), 14);
  EXPECT_EQ(c.LogicalToPointTenths(14), 110);  // 10.5 points come back as 11
  EXPECT_EQ(c.LogicalToPointTenths(16), 120);
  VCoordC device;
  device.SetDevice(0, 7, 96, 96);  // any other mode: logical units are device units
  device.SetZoom(50);
  EXPECT_EQ(device.LPtoDPLength(33), 33);
  EXPECT_EQ(device.PointTenthsToLogical(105), 105);
  EXPECT_EQ(device.MarginToLogical(12), 12);
}

TEST(VCoord, ZoomIsHeldAtTheRootAndCopiedAtBirth) {
  VCoordC root;
  auto* early = new VCoordC(&root);
  early->SetZoom(10);
  EXPECT_EQ(root.GetZoom(), 25);
  early->SetZoom(500);
  EXPECT_EQ(root.GetZoom(), 200);
  EXPECT_EQ(early->GetZoom(), 200);
  // The early level still converts with the 100 % it was made with.
  EXPECT_EQ(early->LPtoDPLength(10), 10);
  auto* late = new VCoordC(early);
  EXPECT_EQ(late->LPtoDPLength(10), 10);  // copied from its parent's copy
  auto* from_root = new VCoordC(&root);
  EXPECT_EQ(from_root->LPtoDPLength(10), 20);

  late->SetScrollPos(3, 4);
  EXPECT_EQ(root.GetScrollPos(), (VPoint{3, 4}));
}

TEST(VCoord, LevelsInheritTheDeviceOfTheirParent) {
  VCoordC print;
  print.SetDevice(VCoordC::kPrinting, VCoordC::kUnitTenthMillimetre, 600, 300);
  VCoordC* page = new VCoordC(&print);
  EXPECT_EQ(page->GetFlags(), VCoordC::kPrinting);
  EXPECT_EQ(page->GetUnitMode(), VCoordC::kUnitTenthMillimetre);
  EXPECT_EQ(page->GetResolutionX(), 600);
  EXPECT_EQ(page->GetResolutionY(), 300);
  VCoordC display;
  VCoordC* frame = new VCoordC(&display);
  EXPECT_EQ(frame->GetUnitMode(), VCoordC::kUnitPixels);
  EXPECT_EQ(frame->GetResolutionX(), 96);
  // SetDevice changes only the level it is called on.
  frame->SetDevice(1, 1, 300, 300);
  EXPECT_EQ(display.GetUnitMode(), VCoordC::kUnitPixels);
}

TEST(VCoord, ChildListsAndOwnership) {
  int deaths = 0;
  auto* root = new VCoordC;
  auto* a = new CountedCoord(root, &deaths);
  auto* b = new CountedCoord(root, &deaths);
  auto* c = new CountedCoord(root, &deaths);
  auto* grandchild = new CountedCoord(b, &deaths);
  ASSERT_EQ(root->GetChildCount(), 3);

  root->RemoveChild(b);
  EXPECT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(root->GetChild(0), a);
  EXPECT_EQ(root->GetChild(1), c);
  root->RemoveChild(b);  // not in the list: nothing
  root->RemoveChild(nullptr);
  EXPECT_EQ(root->GetChildCount(), 2);
  root->AddChild(b);
  EXPECT_EQ(root->GetChild(2), b);

  delete a;  // leaves the list
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(grandchild->GetRoot(), root);
  delete root;  // c, b and b's child, each once
  EXPECT_EQ(deaths, 4);
}

// The child list against a plain vector that does what the list promises: removals in every
// order (first, last, middle, a stride through the list), children added again while still in the
// list, lookups by index between the steps, and the deletion of what is left.
TEST(VCoord, ChildListKeepsItsOrderThroughRemovals) {
  struct Case {
    const char* name;
    int children;
    int stride;  // the next child to leave is this many places after the last one (mod the count)
    bool add_again;  // every seventh child is added a second time at the end
  };
  const Case cases[] = {
      {"from the front", 300, 0, false}, {"from the back", 300, -1, false}, {"stride 7", 300, 7, false},
      {"stride 13 with children added again", 300, 13, true}, {"from the front with children added again", 64, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int deaths = 0;
    auto* root = new VCoordC;
    std::vector<VCoordC*> model;
    for (int i = 0; i < c.children; ++i) model.push_back(new CountedCoord(root, &deaths));
    const std::vector<VCoordC*> made = model;
    if (c.add_again) {
      for (int i = 0; i < c.children; i += 7) {
        root->AddChild(model[static_cast<std::size_t>(i)]);
        model.push_back(model[static_cast<std::size_t>(i)]);
      }
    }
    auto same = [&] {
      ASSERT_EQ(root->GetChildCount(), static_cast<int>(model.size()));
      for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(root->GetChild(static_cast<int>(i)), model[i]) << i;
    };
    std::size_t at = 0;
    // Two thirds leave, one by one, the list compared after every tenth removal.
    for (int step = 0; step < c.children * 2 / 3; ++step) {
      if (c.stride < 0) {
        at = model.size() - 1;
      } else if (c.stride > 0) {
        at = (at + static_cast<std::size_t>(c.stride)) % model.size();
      } else {
        at = 0;
      }
      VCoordC* leaving = model[at];
      root->RemoveChild(leaving);
      // A child in the list twice leaves by its last entry.
      const auto last = std::find(model.rbegin(), model.rend(), leaving);
      model.erase(std::next(last).base());
      if (step % 10 == 0) same();
      at = std::min(at, model.size() - 1);
    }
    same();
    root->RemoveChild(root);  // never in the list: nothing
    same();
    // A child still in the list twice leaves by its second entry, so that the root deletes it once.
    for (std::size_t i = model.size(); i-- > 0;) {
      if (std::find(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(i), model[i]) ==
          model.begin() + static_cast<std::ptrdiff_t>(i)) {
        continue;
      }
      root->RemoveChild(model[i]);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
    }
    same();
    // What left the list is the caller's: deleting it finds nothing to take out. What is still in
    // the list goes with the root.
    int gone = 0;
    for (VCoordC* child : made) {
      if (std::find(model.begin(), model.end(), child) != model.end()) continue;
      delete child;
      ++gone;
    }
    EXPECT_EQ(deaths, gone);
    same();
    delete root;
    EXPECT_EQ(deaths, c.children);
  }
}

TEST(VCoord, PointsWalkTheChainOfOrigins) {
  VCoordC root;
  root.SetOrigin(5, 7);
  root.SetZoom(150);
  root.SetScrollPos(30, 60);  // device pixels: 20 and 40 logical
  auto* frame = new VCoordC(&root);
  frame->SetOrigin(100, 50);
  auto* shape = new VCoordC(frame);
  shape->SetOrigin(10, 20);

  EXPECT_EQ(shape->LocalToViewLogical(1, 2), (VPoint{96, 39}));
  EXPECT_EQ(shape->ViewLogicalToLocal(96, 39), (VPoint{1, 2}));
  EXPECT_EQ(shape->LPtoDPPoint(1, 2), (VPoint{144, 58}));
  EXPECT_EQ(shape->DPtoLPPoint(144, 58), (VPoint{1, 1}));  // 58 px are 38.7 units
  EXPECT_EQ(shape->LPtoDPRect(0, 0, 10, 10), (VRect{142, 55, 157, 70}));
  EXPECT_EQ(shape->DPtoLPRect(142, 55, 157, 70), (VRect{-1, -1, 9, 9}));
  VRect empty = shape->LPtoDPRect(3, 3, 3, 3);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.left, shape->LPtoDPPoint(3, 3).x);
  EXPECT_EQ(empty.right, empty.left);

  // The root's own origin is not part of the way to the root.
  EXPECT_EQ(shape->LocalToRootPoint(1, 2), (VPoint{111, 72}));
  EXPECT_EQ(shape->RootToLocalPoint(111, 72), (VPoint{1, 2}));
  EXPECT_EQ(shape->LocalToRootRect({0, 0, 4, 4}), (VRect{110, 70, 114, 74}));
  EXPECT_EQ(shape->RootToLocalRect({110, 70, 114, 74}), (VRect{0, 0, 4, 4}));
  EXPECT_EQ(root.LocalToRootPoint(1, 2), (VPoint{1, 2}));
}

TEST(VCoord, PrintChainInTenthsOfAMillimetre) {
  VCoordC print;
  print.SetDevice(VCoordC::kPrinting, VCoordC::kUnitTenthMillimetre, 600, 600);
  auto* page = new VCoordC(&print);
  page->SetOrigin(100, 100);
  EXPECT_EQ(page->LPtoDPPoint(154, 154), (VPoint{600, 600}));
  EXPECT_EQ(page->DPtoLPPoint(600, 600), (VPoint{154, 154}));
  EXPECT_EQ(page->LPtoDPRect(0, 0, 254, 127), (VRect{236, 236, 836, 536}));
}

}  // namespace
