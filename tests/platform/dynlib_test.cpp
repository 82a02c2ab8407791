// Libraries opened while the program runs: a missing file or symbol is reported by name and never
// crashes; a present one is found and called.
#include <gtest/gtest.h>

#include <string>

#include "platform/dynlib/library.h"

namespace {

TEST(DynLibrary, MissingFilesAndSymbolsAreReportedByName) {
  struct Row {
    const char* soname;
    const char* symbol;
    bool opens;
    const char* problem;  // a part of Problem() after the look-up
  };
  const Row rows[] = {
      {"libvt-no-such-library.so.0", "anything", false, "cannot open libvt-no-such-library.so.0"},
      {"/nonexistent/folder/libm.so.6", "cos", false, "cannot open /nonexistent/folder/libm.so.6"},
      {"libm.so.6", "vt_no_such_function", true, "libm.so.6 has no vt_no_such_function"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.soname);
    platform::dynlib::Library library(row.soname);
    EXPECT_EQ(library.IsOpen(), row.opens);
    double (*function)(double) = reinterpret_cast<double (*)(double)>(0x1);
    EXPECT_FALSE(platform::dynlib::Bind(library, row.symbol, function));
    EXPECT_EQ(function, nullptr);
    EXPECT_NE(library.Problem().find(row.problem), std::string::npos) << library.Problem();
  }
}

TEST(DynLibrary, APresentSymbolIsFoundAndCalled) {
  platform::dynlib::Library library("libm.so.6");
  ASSERT_TRUE(library.IsOpen()) << library.Problem();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(platform::dynlib::Bind(library, "cos", cosine)) << library.Problem();
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library.Problem(), "");
}

}  // namespace
