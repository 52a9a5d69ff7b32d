// The Debian packages of fonts and tools that only the tests use, as
// configure found them (tests/CMakeLists.txt): a test that needs one that is
// not installed skips and names it, and the others still run.
#pragma once

#include <gtest/gtest.h>

#if !defined(GLY_HAVE_HERSHEY_FONTS) || !defined(GLY_HAVE_INKSCAPE_FONTS) || \
    !defined(GLY_HAVE_RSVG_CONVERT) || !defined(GLY_HAVE_HP2XX)
#error "tests/CMakeLists.txt defines GLY_HAVE_... for the exchange tests"
#endif

// Skips the test unless `have`, naming the Debian `package` to install.
#define SKIP_WITHOUT(have, package)                                                        \
  do {                                                                                     \
    if (!(have)) {                                                                         \
      GTEST_SKIP() << "Debian's " package " is not installed (scripts/install-deps test)"; \
    }                                                                                      \
  } while (0)
