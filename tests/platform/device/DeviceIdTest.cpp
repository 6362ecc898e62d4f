// The device id: made once, kept beside the store, read back later; a damaged file is moved
// aside (it may still be the key to an old record) and a new id made, and a folder that cannot
// hold it still gives a usable id.
#include "platform/device/DeviceId.h"

#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "platform/engine/LogCapture.h"

namespace {

using devicetest::TempFolder;

// Creates, reloads and damages the id file in temporary folders, then checks the returned id, the
// bytes on disk and the lines logged. A usable id has to come back in every case; what differs is
// whether it is kept, and whether the user is told with one line. Loading again from the same
// folder shows that the id last returned was really stored.
TEST(DeviceId, IsMadeOnceAndReadBackLater) {
    TempFolder folder;
    // Neither level of this folder exists yet, so the first call has to create both.
    const auto dataDir = folder / "data" / "kestrovan-dash";
    const std::string first = device::LoadOrCreateDeviceId(dataDir);
    EXPECT_TRUE(device::IsWellFormedDeviceId(first)) << first;
    // The file holds the id and nothing else, not even a line break.
    EXPECT_EQ(devicetest::ReadBytes(device::DeviceIdFileIn(dataDir)), first);
    EXPECT_EQ(device::LoadOrCreateDeviceId(dataDir), first);

    // A second empty folder must give another id, which rules out a fixed value or one derived
    // from the machine alone.
    TempFolder otherMachine;
    EXPECT_NE(device::LoadOrCreateDeviceId(otherMachine.path), first);
}

TEST(DeviceId, ALineBreakLeftByAnEditorIsAccepted) {
    TempFolder folder;
    const std::string id = "0123456789abcdef0123456789abcdef01234567";
    devicetest::WriteBytes(device::DeviceIdFileIn(folder.path), id + "\n");
    LogCapture capture;
    EXPECT_EQ(device::LoadOrCreateDeviceId(folder.path), id);
    // A trailing line break is no damage, so nothing may be logged.
    EXPECT_TRUE(capture.lines().empty());
}

// Stands for a case that is no file content at all: the test compares the parameter with this text
// and then puts a folder where the id file belongs.
constexpr const char* kFolder = "<a folder in its place>";
class DamagedDeviceIdTest : public testing::TestWithParam<std::string> {};

TEST_P(DamagedDeviceIdTest, IsKeptAsideAndANewIdMadeWithOneLine) {
    TempFolder folder;
    const auto file = device::DeviceIdFileIn(folder.path);
    const bool asFolder = GetParam() == kFolder;
    if (asFolder) {
        std::filesystem::create_directory(file);
        devicetest::WriteBytes(file / "inside", "left in the folder");
    } else {
        devicetest::WriteBytes(file, GetParam());
    }

    // Capturing starts after the damage is set up, so the count below covers only the lines of
    // this one load.
    LogCapture capture;
    const std::string id = device::LoadOrCreateDeviceId(folder.path);
    const std::string log = capture.Text();

    EXPECT_TRUE(device::IsWellFormedDeviceId(id)) << id;
    EXPECT_EQ(capture.lines().size(), 1u) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_EQ(devicetest::ReadBytes(file), id);
    // The replacement has to be readable by the next load; otherwise each start would move another
    // file aside and change the id.
    EXPECT_EQ(device::LoadOrCreateDeviceId(folder.path), id);

    std::vector<std::filesystem::path> kept;
    for (const auto& item : std::filesystem::directory_iterator(folder.path))
        if (item.path().filename().string().starts_with("device-id.damaged-")) kept.push_back(item.path());
    ASSERT_EQ(kept.size(), 1u) << log;
    // The line names the kept copy as well as the original file, so the old id can still be found.
    EXPECT_NE(log.find(kept[0].string()), std::string::npos) << log;
    if (asFolder) {
        EXPECT_EQ(devicetest::ReadBytes(kept[0] / "inside"), "left in the folder");
    } else {
        // The copy is compared byte for byte, including NUL bytes and the empty file.
        EXPECT_EQ(devicetest::ReadBytes(kept[0]), GetParam());
    }
}

// The long case with a NUL needs its explicit length, or the string would end at that NUL. At 40
// bytes, counting the literal's own final NUL, it is as long as a good id, so only its characters
// can give it away. Its literal is split because the digits that follow would otherwise be read as
// part of \xff.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedDeviceIdTest,
                         testing::Values(std::string(kFolder), "", "\n", "0123456789abcdef",
                                         "0123456789abcdef0123456789abcdef012345678",  // 41 characters
                                         "0123456789ABCDEF0123456789ABCDEF01234567",   // upper case
                                         "0123456789abcdeg0123456789abcdef01234567",   // a 'g'
                                         std::string("0123456789abcdef\0\x01\xff"
                                                     "0123456789abcdef0123",
                                                     40),
                                         std::string(5000, 'a')));

TEST(DeviceId, ASecondDamagedIdDoesNotReplaceTheFirstKeptOne) {
    TempFolder folder;
    const auto file = device::DeviceIdFileIn(folder.path);
    devicetest::WriteBytes(file, "garbage");
    // Both loads are expected to complain. Capturing stderr keeps that out of the test output, and
    // the matching GetCapturedStderr call ends the capture.
    testing::internal::CaptureStderr();
    device::LoadOrCreateDeviceId(folder.path);
    devicetest::WriteBytes(file, "more garbage");
    device::LoadOrCreateDeviceId(folder.path);
    testing::internal::GetCapturedStderr();
    int kept = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.path))
        kept += item.path().filename().string().starts_with("device-id.damaged-") ? 1 : 0;
    // The two loads follow each other at once, so the kept names have to differ even when they are
    // made within the same moment.
    EXPECT_EQ(kept, 2);
}

// A plain file stands where the folder should be, so the folder cannot be created and the id
// cannot be stored. The caller still gets a well-formed id, and a single line tells of the
// problem.
TEST(DeviceId, AFolderThatCannotHoldTheIdStillGivesOne) {
    TempFolder folder;
    devicetest::WriteBytes(folder / "notAFolder", "a file where the data folder should be");
    LogCapture capture;
    const std::string id = device::LoadOrCreateDeviceId(folder / "notAFolder");
    const std::string log = capture.Text();
    EXPECT_TRUE(device::IsWellFormedDeviceId(id));
    EXPECT_EQ(capture.lines().size(), 1u) << log;
}

}  // namespace
