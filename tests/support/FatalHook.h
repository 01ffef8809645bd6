#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace OrvaneTest {

// What a fatal report throws while the hook is installed.
class FatalErrorException : public std::runtime_error {
 public:
  FatalErrorException(std::string message, std::string detail, bool hasDetail)
      : std::runtime_error(message),
        message_(std::move(message)),
        detail_(std::move(detail)),
        hasDetail_(hasDetail) {}
  const std::string& message() const { return message_; }
  const std::string& detail() const { return detail_; }
  bool hasDetail() const { return hasDetail_; }

 private:
  std::string message_;
  std::string detail_;
  bool hasDetail_;
};

// Installs the throwing fatal hook and pins the process environment (offscreen video, software GL,
// dummy audio). Test mains and fuzz targets call it first.
void SetUpTestProcess();

// Removes the hook: the real report path runs (death tests).
void RemoveFatalHook();

// "Orvane v1.9.4: Error in <source> at line <line>."
std::string FatalHead(const std::string& source, int line);

}  // namespace OrvaneTest

// Asserts that the statement ends in a fatal report whose message is exactly `expected`.
#define EXPECT_FATAL(statement, expected)                                        \
  do {                                                                           \
    bool orvaneFatalThrown = false;                                              \
    try {                                                                        \
      statement;                                                                 \
    } catch (const ::OrvaneTest::FatalErrorException& orvaneFatal) {             \
      orvaneFatalThrown = true;                                                  \
      EXPECT_EQ(orvaneFatal.message(), (expected));                              \
    }                                                                            \
    EXPECT_TRUE(orvaneFatalThrown) << "expected a fatal report: " << (expected); \
  } while (0)

// Asserts a fatal report at a source id and line, with no inline text.
#define EXPECT_FATAL_AT(statement, source, line) \
  EXPECT_FATAL(statement, ::OrvaneTest::FatalHead((source), (line)))

// Asserts a fatal report with a separate detail.
#define EXPECT_FATAL_DETAIL(statement, expectedMessage, expectedDetail)                 \
  do {                                                                                  \
    bool orvaneFatalThrown = false;                                                     \
    try {                                                                               \
      statement;                                                                        \
    } catch (const ::OrvaneTest::FatalErrorException& orvaneFatal) {                    \
      orvaneFatalThrown = true;                                                         \
      EXPECT_EQ(orvaneFatal.message(), (expectedMessage));                              \
      EXPECT_TRUE(orvaneFatal.hasDetail());                                             \
      EXPECT_EQ(orvaneFatal.detail(), (expectedDetail));                                \
    }                                                                                   \
    EXPECT_TRUE(orvaneFatalThrown) << "expected a fatal report: " << (expectedMessage); \
  } while (0)
