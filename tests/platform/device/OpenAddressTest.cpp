// Opening an address: which addresses are refused, the hook tests use, and the real start of
// xdg-open (a stand-in script on PATH records the arguments it was given).
#include "platform/device/OpenAddress.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "platform/engine/LogCapture.h"

namespace {

// Swaps the program start for a hook that records each address, so acceptance, refusal and
// percent-encoding are checked without opening a browser. The refusal cases inherit the same hook
// and list and expect the list to stay empty. The tests after them install no hook: they put a
// script folder on PATH and read back what the started script wrote, so they depend on the hook
// having been removed.
class OpenAddressTest : public testing::Test {
protected:
    void SetUp() override {
        device::SetOpenAddressHook([this](const std::string& url) { opened.push_back(url); });
    }
    // The hook holds this fixture's address, and the fixture is destroyed after its test, so it
    // must not stay installed.
    void TearDown() override { device::SetOpenAddressHook(nullptr); }

    std::vector<std::string> opened;
};

TEST_F(OpenAddressTest, WebAddressesGoToTheBrowserAsTheyAre) {
    const std::vector<std::string> addresses{
        "http://example.com", "https://play.example.com/store/apps/details?id=com.kestrovan.dash",
        "HTTPS://Example.com/a?b=c&d=e;f", "https://example.com/$(touch%20x)`id`|cat"};
    for (const auto& url : addresses)
        EXPECT_TRUE(device::OpenAddress(url)) << url;
    EXPECT_EQ(opened, addresses);
}

TEST_F(OpenAddressTest, LocalFilesOpenAsFileAddressesThatNameOnlyThatPath) {
    const std::string folder = testing::TempDir() + "kd open file 100%;$(id)";
    mkdir(folder.c_str(), 0700);
    EXPECT_TRUE(device::OpenLocalFile(folder));
    EXPECT_FALSE(device::OpenLocalFile("relative/path"));
    EXPECT_FALSE(device::OpenLocalFile(folder + "/missing.mp4"));
    // Removed before the ASSERT below, which leaves the test at once on failure.
    rmdir(folder.c_str());
    // One entry also shows that the relative and the missing path never reached the hook, and it
    // guards the opened[0] reads.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("file:///", 0), 0u);
    EXPECT_NE(opened[0].find("kd%20open%20file%20100%25%3B%24%28id%29"), std::string::npos) << opened[0];
}

class RefusedAddressTest : public OpenAddressTest, public testing::WithParamInterface<std::string> {};

TEST_P(RefusedAddressTest, IsNotOpenedAndSaysSoOnce) {
    LogCapture capture;
    EXPECT_FALSE(device::OpenAddress(GetParam()));
    const std::string log = capture.Text();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(capture.lines().size(), 1u) << log;
}

// The explicit length 21 takes in the 20 characters of the address and the zero byte after them;
// built from the bare literal, the string would end before that byte and be an ordinary address.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedAddressTest,
                         testing::Values("", "example.com", "ftp://example.com/file", "file:///etc/passwd",
                                         "javascript:alert(1)", "mailto:someone@example.com", "http://",
                                         "https:///path", "http:/example.com", "https://example.com/a b",
                                         "https://example.com/\nrm -rf",
                                         std::string("https://example.com/\0x", 21), "-https://example.com",
                                         " https://example.com",
                                         "https://example.com/" + std::string(9000, 'a')));

// A stand-in xdg-open first on PATH that writes its argument count and arguments to a file.
class RealOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        const auto script = folder / "xdg-open";
        // The output is written under a temporary name and then renamed, so a file seen under the
        // final name is complete. mv needs its full path because PATH holds only this folder
        // during the test.
        devicetest::WriteBytes(script,
                               "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\"\n/bin/mv "
                               "\"$0.args.tmp\" \"$0.args\"\n");
        chmod(script.c_str(), 0755);
    }

    // Waits for the stand-in to finish; it runs on its own, so only its output says when.
    std::string WaitForArguments() {
        const auto file = folder / "xdg-open.args";
        // Gives up after 2000 waits of 10 ms, about 20 s; the read then yields an empty string and
        // the comparison fails instead of hanging.
        for (int i = 0; i < 2000 && !std::filesystem::exists(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return devicetest::ReadBytes(file);
    }

    devicetest::TempFolder folder;
};

TEST_F(RealOpenerTest, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
    devicetest::ScopedEnv path("PATH", folder.path.c_str());
    // A shell would run both commands (${IFS} is a space to it).
    const std::string url = "https://example.com/a?x=1&y=$(touch${IFS}pwned);z=`touch${IFS}pwned`";
    ASSERT_TRUE(device::OpenAddress(url));
    EXPECT_EQ(WaitForArguments(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(RealOpenerTest, AMissingXdgOpenIsReportedOnce) {
    // The fixture's script still exists, but PATH names only this empty folder, so neither it nor
    // an installed xdg-open can be found.
    devicetest::TempFolder emptyFolder;
    devicetest::ScopedEnv path("PATH", emptyFolder.path.c_str());
    LogCapture capture;
    EXPECT_FALSE(device::OpenAddress("https://example.com"));
    const std::string log = capture.Text();
    EXPECT_EQ(capture.lines().size(), 1u) << log;
    EXPECT_NE(log.find("xdg-utils"), std::string::npos) << log;
}

}  // namespace
