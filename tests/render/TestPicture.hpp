#pragma once
// The picture the render tests draw: 640 x 360 pixels showing 10 world units of height, 36
// pixels a unit, the origin at (320, 180); and the folder each test writes its content to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test_picture {
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kPixelsPerUnit = 36.0f;

/// `prefix` and the running test's name, in the temporary folder.
inline std::filesystem::path contentFolder(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}
}  // namespace test_picture
