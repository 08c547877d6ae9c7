#include "compute/environment.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/status_codes.h"
#include "support/test_paths.h"

namespace tnx {
namespace {

namespace fs = std::filesystem;

const std::string kShippedTable = tnx::test::DataDir() + "/" + kWetBulbTableFileName;

double Fahrenheit(double celsius) {
    return celsius * 9 / 5 + 32;
}

// A scratch folder for table files, removed at the end.
class TableFolder {
  public:
    TableFolder() {
        std::string tmpl = (fs::temp_directory_path() / "tarnx-wdtable-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TableFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string write(const std::string& bytes) const {
        const std::string file = path_ + "/" + kWetBulbTableFileName;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

  private:
    std::string path_;
};

// A table whose byte k of record r is r + k, so every lookup can be checked by hand.
std::string CountingTable(int records = 51) {
    std::string bytes;
    for (int r = 1; r <= records; ++r)
        for (int k = 1; k <= 42; ++k) bytes.push_back(static_cast<char>(r + k));
    return bytes;
}

TEST(Environment, ReferenceAirGivesTheReferenceSpeedOfSound) {
    EXPECT_NEAR(ComputeEnvironment(78, 59, 29.53, 0), 1120.27, 1e-9);
    EXPECT_NEAR(StandardPressureAtAltitude(0), 29.53, 1e-12);
    // Warmer air carries sound faster; humid air too; outside 0..166 °F humidity is ignored.
    EXPECT_GT(ComputeEnvironment(78, 90, 29.53, 0), 1120.27);
    EXPECT_GT(ComputeEnvironment(100, 59, 29.53, 0), ComputeEnvironment(0, 59, 29.53, 0));
    EXPECT_EQ(ComputeEnvironment(0, 170, 29.53, 0), ComputeEnvironment(100, 170, 29.53, 0));
    EXPECT_NEAR(ComputeEnvironment(50, -10, 29.53, 0), 1120.27 * std::sqrt(449.688 / 518.688),
                1e-9);
}

TEST(Environment, ReportedBarometricPressure) {
    EXPECT_NEAR(ReportedBaroFromAbsolute(StandardPressureAtAltitude(0), 0), 29.53, 1e-12);
    // At altitude the reported pressure scales the station pressure back to sea level.
    const double pstd = StandardPressureAtAltitude(5000);
    EXPECT_LT(pstd, 29.53);
    EXPECT_NEAR(ReportedBaroFromAbsolute(pstd * 30.1 / 29.53, 5000), 30.1, 1e-9);
}

TEST(HumidityFromBulbs, BulbsLessThanADegreeApartAreSaturatedWithoutTheTable) {
    StatusCodes status;
    status.FileErrorState = FileError::ShortWrite;
    for (auto [dry, wet] : {std::pair{70.0, 70.0}, {70.0, 69.5}, {60.0, 65.0}}) {
        EXPECT_EQ(HumidityFromBulbs(dry, wet, "/nonexistent/wdtable.pbl", status), 100);
        EXPECT_EQ(status.FileErrorState, FileError::None);
    }
}

TEST(HumidityFromBulbs, InterpolatesBetweenRowsAndColumns) {
    TableFolder folder;
    const std::string table = folder.write(CountingTable());
    StatusCodes status;
    struct Case {
        double dryC, wetC, expected;
    };
    // Row r = dry + 11 (whole degrees), column c = depression / 0.5; the value rises by one per
    // row and per column, so the bilinear interpolation gives r + t + c + (D - 0.5c) / 0.5.
    const Case cases[] = {
        {20, 15, 31 + 10},        // row 31, column 10, on the grid
        {20.5, 15, 31.5 + 11},    // half a row up, depression 5.5
        {0.25, -1, 11.25 + 2.5},  // depression 1.25: a quarter of the way into column 2
        {40, 30, 51 + 20},        // exactly 40 °C: record 51 for both rows
        {-10, -20, 1 + 20},       // the first record
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(HumidityFromBulbs(Fahrenheit(c.dryC), Fahrenheit(c.wetC), table, status),
                    c.expected, 1e-9)
            << c.dryC << " " << c.wetC;
        EXPECT_EQ(status.FileErrorState, FileError::None);
    }
    // A depression of 20.5 °C or more is dry air, however far down the wet bulb is.
    EXPECT_EQ(HumidityFromBulbs(Fahrenheit(30), Fahrenheit(9), table, status), 0);
    EXPECT_EQ(HumidityFromBulbs(Fahrenheit(30), -1e300, table, status), 0);
    EXPECT_EQ(status.FileErrorState, FileError::None);
}

TEST(HumidityFromBulbs, ShippedTableGivesPsychrometricValues) {
    ASSERT_TRUE(fs::exists(kShippedTable));
    StatusCodes status;
    // Dry 20 °C, wet 15 °C is about 59 % at sea level; dry 30 °C, wet 25 °C about 67 %.
    EXPECT_NEAR(HumidityFromBulbs(68, 59, kShippedTable, status), 59, 2);
    EXPECT_EQ(status.FileErrorState, FileError::None);
    EXPECT_NEAR(HumidityFromBulbs(86, 77, kShippedTable, status), 67, 2);
    EXPECT_EQ(HumidityFromBulbs(Fahrenheit(40), Fahrenheit(30), kShippedTable, status) > 0, true);
    EXPECT_EQ(status.FileErrorState, FileError::None);
}

TEST(HumidityFromBulbs, FailuresReturnZeroWithTheirCode) {
    TableFolder folder;
    StatusCodes status;
    // Dry bulb outside -10..40 °C: 115 °F is 46 °C.
    EXPECT_EQ(HumidityFromBulbs(115, 80, kShippedTable, status), 0);
    EXPECT_EQ(status.FileErrorState, FileError::OutOfRange);
    EXPECT_EQ(HumidityFromBulbs(Fahrenheit(-10.5), Fahrenheit(-12), kShippedTable, status), 0);
    EXPECT_EQ(status.FileErrorState, FileError::OutOfRange);
    EXPECT_EQ(HumidityFromBulbs(68, -HUGE_VAL, kShippedTable, status), 0);
    EXPECT_EQ(status.FileErrorState, FileError::OutOfRange);

    // No table.
    EXPECT_EQ(HumidityFromBulbs(68, 59, "/nonexistent/wdtable.pbl", status), 0);
    EXPECT_EQ(status.FileErrorState, FileError::FileMissing);

    // A table cut short: the row for 20 °C is missing.
    const std::string shortTable = folder.write(CountingTable(20));
    EXPECT_EQ(HumidityFromBulbs(68, 59, shortTable, status), 0);
    EXPECT_EQ(status.FileErrorState, FileError::ShortTableRead);

    // A table held by a writer cannot be opened for reading.
    const std::string table = folder.write(CountingTable());
    const int fd = ::open(table.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lk = {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lk), 0);
    EXPECT_EQ(HumidityFromBulbs(68, 59, table, status), 0);
    EXPECT_EQ(status.FileErrorState, FileError::OpenAbandoned);
    ::close(fd);
    EXPECT_NEAR(HumidityFromBulbs(68, 59, table, status), 31 + 10, 1e-9);
    EXPECT_EQ(status.FileErrorState, FileError::None);
}

}  // namespace
}  // namespace tnx
