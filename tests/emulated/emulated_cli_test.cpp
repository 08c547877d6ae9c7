// tarnx-cli units, the real program, as a child process that sees the testbed: it lists the
// emulated chip by the serial number and device node the connection would use.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/emulated/emulated_ftdi.h"
#include "support/test_paths.h"

namespace tnx::testing {
namespace {

// The output of the command; the child inherits the testbed from this process's environment.
std::string TarnxCli(const std::string& args) {
    const std::string command = tnx::test::ProgramDir() + "/tarnx-cli " + args + " 2>&1";
    std::string out;
    if (FILE* f = ::popen(command.c_str(), "r")) {
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

TEST(EmulatedFtdiCli, UnitsListsTheChipBySerialNumberAndNode) {
    EmulatedFtdi chip;
    EXPECT_EQ(TarnxCli("units --link usb"), "No unit found.\n");
    ASSERT_TRUE(chip.plug());
    EXPECT_EQ(TarnxCli("units --link usb"),
              chip.serial() + "  " + chip.node() + "  FT232R USB UART\n");
    EXPECT_EQ(TarnxCli("units --link usb --json"),
              "{\"units\":[{\"serial\":\"" + chip.serial() + "\",\"port\":\"" + chip.node() +
                  "\",\"description\":\"FT232R USB UART\",\"access\":true,\"advice\":\"\"}]}\n");
    chip.unplug();
    EXPECT_EQ(TarnxCli("units --link usb"), "No unit found.\n");
}

}  // namespace
}  // namespace tnx::testing
