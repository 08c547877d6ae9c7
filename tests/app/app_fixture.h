#pragma once
// The main window over a scratch program folder holding the shipped settings file, with a scripted
// prompt, a virtual clock, a record picker that picks by record number, and a test loop that
// records what the window hands it.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/data_browser.h"
#include "app/main_window.h"
#include "app/record_picker.h"
#include "app/setup_page.h"
#include "app/setup_wizard.h"
#include "app/test_loop.h"
#include "core/clock.h"
#include "core/prompt.h"
#include "core/temp_folder.h"
#include "support/scripted_prompt.h"
#include "support/test_paths.h"

namespace tnx::testing {

// Picks record N of the current file in the one-record modes, or cancels when N is 0; a number
// the file does not hold has nothing to load.
class NumberPicker : public RecordPicker {
  public:
    explicit NumberPicker(AppContext& ctx) : ctx_(ctx) {}
    int test = 0, gun = 0, load = 0;
    int calls = 0;
    bool lastTemplates = false;

    BrowsePick pick(BrowseMode mode, bool templates) override {
        ++calls;
        lastTemplates = templates;
        switch (mode) {
            case BrowseMode::LoadTemplate:
            case BrowseMode::Replay:
                return numbered(RecordKind::Test, ctx_.Settings.TestFile, test);
            case BrowseMode::LoadGun:
                return numbered(RecordKind::Gun, ctx_.Settings.GunFile, gun);
            case BrowseMode::LoadLoad:
                return numbered(RecordKind::Load, ctx_.Settings.LoadFile, load);
            default:
                return {};
        }
    }

  private:
    // Record n as a listing shows it.
    BrowsePick numbered(RecordKind kind, const std::string& path, int n) {
        if (n == 0) return {};
        BrowsePick p{BrowseResult::NothingToLoad, kind, path, {}};
        if (kind == RecordKind::Test) {
            auto rec = std::make_unique<TestRecord>();
            if (!ctx_.Files.ReadTestRecord(path, n, *rec)) return p;
            p.records.push_back({n, rec->TestName.raw(), rec->GroupNo, rec->TestDate});
        } else {
            NameHead head{};
            std::vector<unsigned char> buf(KindInfo(kind).size);
            if (!ctx_.Files.ReadRecord(kind, path, n, buf.data())) return p;
            std::memcpy(&head, buf.data(), sizeof head);
            p.records.push_back({n, head.Name.raw(), 0, 0});
        }
        p.result = BrowseResult::Chosen;
        return p;
    }

    AppContext& ctx_;
};

// Opens the real data browser for the many-record and rename modes and lets the test act in it.
class BrowsingPicker : public NumberPicker {
  public:
    explicit BrowsingPicker(AppContext& ctx) : NumberPicker(ctx), ctx_(ctx) {}
    // Acts in the open browser (marks or selects, then OK); empty cancels.
    std::vector<std::function<void(DataBrowser&)>> scripts;
    std::vector<std::pair<BrowseMode, bool>> opened;

    BrowsePick pick(BrowseMode mode, bool templates) override {
        const BrowseModeInfo& info = ModeInfo(mode);
        if (!info.many && mode != BrowseMode::RenameTests)
            return NumberPicker::pick(mode, templates);
        opened.emplace_back(mode, templates);
        DataBrowser d(ctx_, mode, templates, {});
        d.OpenBrowser();
        if (scripts.empty()) return {};
        auto script = scripts.front();
        scripts.erase(scripts.begin());
        script(d);
        return d.picked();
    }

  private:
    AppContext& ctx_;
};

// Marks rows (many-record modes) and clicks OK.
inline std::function<void(DataBrowser&)> markRows(std::vector<int> rows) {
    return [rows](DataBrowser& d) {
        for (int r : rows) d.GridDoubleClick(r);
        d.bbnOKClick();
    };
}
// Selects a row (one-record modes) and clicks OK.
inline std::function<void(DataBrowser&)> pickRow(int row) {
    return [row](DataBrowser& d) {
        d.selectRow(row);
        d.bbnOKClick();
    };
}

struct LoopCalls {
    int started = 0, ended = 0, unitClosed = 0, windowsClosed = 0;
    bool takingBurst = false;  // what the loop says while a burst comes in
};

class RecordingLoop : public TestLoop {
  public:
    explicit RecordingLoop(LoopCalls& calls) : calls_(calls) {}
    void StartTest() override { ++calls_.started; }
    void EndTest() override { ++calls_.ended; }
    void CloseUnit() override { ++calls_.unitClosed; }
    void CloseWindows(ProgramSettings&) override { ++calls_.windowsClosed; }
    bool TakingBurst() const override { return calls_.takingBurst; }

  private:
    LoopCalls& calls_;
};

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        std::filesystem::copy_file(tnx::test::DataDir() + "/tnxparam.ini",
                                   folder.file("tnxparam.ini"));
        std::filesystem::copy_file(tnx::test::DataDir() + "/wdtable.pbl",
                                   folder.file("wdtable.pbl"));
    }

    // Sets a key of the settings file before the window starts.
    void setting(const std::string& key, const std::string& value) {
        std::string text = folder.read("tnxparam.ini");
        const std::string head = "\n" + key + "=";
        const size_t at = text.find(head);
        ASSERT_NE(at, std::string::npos) << key;
        const size_t end = text.find('\n', at + 1);
        text.replace(at, end - at, head + value);
        folder.write("tnxparam.ini", text);
    }

    MainWindow& start() {
        ctx = std::make_unique<AppContext>(folder.path(), prompt, clock);
        picker = std::make_unique<NumberPicker>(*ctx);
        window = std::make_unique<MainWindow>(*ctx, picker.get());
        window->showAbout = [this](const QString& caption) { splashes.push_back(caption); };
        window->setTestLoop(std::make_unique<RecordingLoop>(loop));
        return *window;
    }

    SetupPage& page() { return window->setupPage(); }
    std::string text(Parameter parameter) { return page().fieldText(parameter); }
    void type(Parameter parameter, const std::string& t) { page().setFieldText(parameter, t); }
    std::string testFile() const { return folder.file("TestData.tnx"); }
    int64_t sizeOf(const std::string& path) const {
        std::error_code ec;
        const auto s = std::filesystem::file_size(path, ec);
        return ec ? -1 : static_cast<int64_t>(s);
    }

    // A stored test record named `name`, group `group`, with `shots` shots.
    std::unique_ptr<TestRecord> record(const std::string& name, int group, int shots = 0) {
        auto r = std::make_unique<TestRecord>();
        ClearTestRecord(*r, 45000.25, "Max Avg Press", "Avg Velocity");
        r->RecordId.setRaw(kTestRecordId);
        r->Deleted = 0;
        r->TestName = name;
        r->GroupNo = static_cast<int16_t>(group);
        r->ShotCount = static_cast<int16_t>(shots);
        r->MuzlToScr1 = 12.5;
        r->Scr1ToScr2 = 4;
        r->MuzlToTrgt = 100;
        r->TrgtSize = 36;
        r->TrgtVel = 2600;
        r->Temp = 70;
        r->Humid = 40;
        r->Alt = 500;
        r->Baro = 29.9;
        r->Gun.RecordId.setRaw(kGunRecordId);
        r->Gun.GunName = "M240";
        r->Gun.RateOfFire = 650;
        r->Load.RecordId.setRaw(kLoadRecordId);
        r->Load.LoadName = "M80 Ball";
        r->Load.BullWgt = 147;
        r->Load.BC = 0.4;
        r->Load.PowderWgt = 46;
        for (int i = 1; i <= shots; ++i) r->time(ChScreen1, i) = 0.1 * i;
        return r;
    }
    // Writes records with a RecordFiles of its own (before or after the window starts).
    void store(const std::string& path, const TestRecord& rec, int n = 0) {
        StatusCodes codes;
        RecordFiles files(codes, prompt, clock);
        ASSERT_TRUE(files.WriteTestRecord(path, n, rec)) << codes.FileErrorState;
    }
    std::unique_ptr<TestRecord> read(const std::string& path, int n) {
        StatusCodes codes;
        RecordFiles files(codes, prompt, clock);
        auto r = std::make_unique<TestRecord>();
        EXPECT_TRUE(files.ReadTestRecord(path, n, *r)) << codes.FileErrorState;
        return r;
    }
    // A file of whole test-record size whose identifier is that of another kind.
    void writeForeignTestFile(const std::string& path) {
        auto r = record("Foreign", 0);
        r->RecordId.setRaw(kGunRecordId);
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(r.get()), sizeof(TestRecord));
    }
    int records(const std::string& path) {
        return RecordFiles::RecordCount(RecordKind::Test, path);
    }

    TempFolder folder;
    ScriptedPrompt prompt;
    VirtualClock clock{0, 45100.5};
    LoopCalls loop;
    std::vector<QString> splashes;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<NumberPicker> picker;
    std::unique_ptr<MainWindow> window;
};

}  // namespace tnx::testing
