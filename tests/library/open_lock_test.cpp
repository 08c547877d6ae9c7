// Share modes between programs and the open retry: readers admit readers, a writer admits
// nobody, and an open that keeps failing ends in the "Unable to open file" question.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <utility>

#include "library/library_fixture.h"
#include "library/record_copy.h"
#include "library/record_rename.h"
#include "support/scripted_prompt.h"

namespace tnx::testing {
namespace {

// Another program holding the file: a child process that opens it in `mode` and keeps it until
// released.
class OtherProgram {
  public:
    OtherProgram(const std::string& path, OpenMode mode) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            int err = 0;
            LockedFile f = LockedFile::tryOpen(path, mode, err);
            char c = f.isOpen() ? 'L' : 'E';
            if (::write(up[1], &c, 1) != 1) ::_exit(2);
            if (::read(down[0], &c, 1) < 0) ::_exit(2);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        toChild_ = down[1];
        char c = 0;
        locked_ = ::read(up[0], &c, 1) == 1 && c == 'L';
        ::close(up[0]);
    }
    ~OtherProgram() { release(); }

    bool locked() const { return locked_; }
    void release() {
        if (pid_ <= 0) return;
        char c = 'R';
        if (::write(toChild_, &c, 1) != 1) ::kill(pid_, SIGKILL);
        ::close(toChild_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    bool locked_ = false;
};

// A virtual clock that notes every pause.
class PauseLog : public VirtualClock {
  public:
    std::vector<uint64_t> pauses;
    bool wait(uint64_t ms, const std::function<bool()>& abort = {}) override {
        pauses.push_back(ms);
        return VirtualClock::wait(ms, abort);
    }
};

// A prompt that runs an action when the question comes, then answers.
class ActingPrompt : public ScriptedPrompt {
  public:
    std::function<void()> onMessage;
    Answer message(MessageKind kind, const std::string& text, Buttons buttons,
                   const std::string& title = {}) override {
        if (onMessage) onMessage();
        return ScriptedPrompt::message(kind, text, buttons, title);
    }
};

// A virtual clock that runs an action at the first pause of an open that waits: the moment
// another station gets its turn.
class TurnTaking : public VirtualClock {
  public:
    std::function<void()> atFirstPause;
    bool wait(uint64_t ms, const std::function<bool()>& abort = {}) override {
        if (atFirstPause) std::exchange(atFirstPause, nullptr)();
        return VirtualClock::wait(ms, abort);
    }
};

class OpenLockTest : public LibraryTest {
  protected:
    PauseLog pausing;
    ActingPrompt asking;
    RecordFiles waiting{codes, asking, pausing};

    void SetUp() override { appendTests({{"A", 1}, {"A", 2}}); }
};

TEST_F(OpenLockTest, ReadersAdmitReadersAcrossPrograms) {
    OtherProgram reader(testFile, OpenMode::Read);
    ASSERT_TRUE(reader.locked());
    auto rec = makeTest("x", 0);
    EXPECT_TRUE(waiting.ReadTestRecord(testFile, 2, *rec));
    EXPECT_TRUE(waiting.FindTestRecord(testFile, "A", 2));
    EXPECT_TRUE(asking.shown.empty());
    EXPECT_TRUE(pausing.pauses.empty());
}

TEST_F(OpenLockTest, AReaderRefusesWritersWhoRetryThenAsk) {
    OtherProgram reader(testFile, OpenMode::Read);
    ASSERT_TRUE(reader.locked());
    const auto before = fileBytes(testFile);
    asking.answers = {Answer::Abort};
    EXPECT_FALSE(waiting.WriteTestRecord(testFile, 0, *makeTest("B", 1)));
    EXPECT_EQ(codes.FileErrorState, FileError::OpenAbandoned);
    EXPECT_EQ(fileBytes(testFile), before);

    ASSERT_EQ(asking.shown.size(), 1u);
    EXPECT_EQ(asking.shown[0].text, "Unable to open file " + testFile + "\r\nError No: 0029");
    EXPECT_EQ(asking.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(asking.shown[0].buttons, Buttons::AbortRetry);
    // Attempts for 1100 ms, each pause 300 to 499 ms.
    uint64_t total = 0;
    for (uint64_t p : pausing.pauses) {
        EXPECT_GE(p, 300u);
        EXPECT_LE(p, 499u);
        total += p;
    }
    EXPECT_GE(total, 1100u);
    EXPECT_LT(total - pausing.pauses.back(), 1100u);
}

TEST_F(OpenLockTest, AWriterAdmitsNobodyAndRetryGoesOnOnceItLetsGo) {
    auto writer = std::make_unique<OtherProgram>(testFile, OpenMode::Write);
    ASSERT_TRUE(writer->locked());
    // The user answers Retry once the other program has let go.
    asking.onMessage = [&] { writer->release(); };
    asking.answers = {Answer::Retry};
    auto rec = makeTest("x", 0);
    EXPECT_TRUE(waiting.ReadTestRecord(testFile, 2, *rec));
    EXPECT_EQ(rec->GroupNo, 2);
    EXPECT_EQ(asking.shown.size(), 1u);
    EXPECT_EQ(codes.FileErrorState, FileError::None);
}

TEST_F(OpenLockTest, TheRetryTakesTheFileAsSoonAsItIsFree) {
    int err = 0;
    LockedFile holder = LockedFile::tryOpen(testFile, OpenMode::Write, err);
    ASSERT_TRUE(holder.isOpen());
    // Locks of two opens inside one program keep apart too; this one lets go after 500 ms.
    const uint64_t start = pausing.tickMs();
    pausing.onAdvance([&](uint64_t t) {
        if (t - start >= 500) holder.close();
    });
    EXPECT_TRUE(waiting.WriteTestRecord(testFile, 0, *makeTest("B", 1)));
    EXPECT_EQ(codes.LastRecordNo, 3);
    EXPECT_TRUE(asking.shown.empty());
    EXPECT_EQ(pausing.pauses.size(), 2u);
}

TEST_F(OpenLockTest, AbortFailsEachOperationItsOwnWay) {
    OtherProgram writer(testFile, OpenMode::Write);
    ASSERT_TRUE(writer.locked());
    auto rec = makeTest("x", 0);
    struct Case {
        const char* what;
        std::function<bool()> run;
        FileError code;
    } cases[] = {
        {"read", [&] { return waiting.ReadTestRecord(testFile, 1, *rec); },
         FileError::OpenAbandoned},
        {"write", [&] { return waiting.WriteTestRecord(testFile, 0, *rec); },
         FileError::OpenAbandoned},
        {"find", [&] { return waiting.FindTestRecord(testFile, "A", 1); },
         FileError::OpenAbandoned},
        {"last active", [&] { return waiting.LastActiveTestRecord(testFile) != 0; },
         FileError::None},
    };
    for (const auto& c : cases) {
        codes.FileErrorState = FileError::None;
        asking.answers = {Answer::Abort};
        EXPECT_FALSE(c.run()) << c.what;
        EXPECT_EQ(codes.FileErrorState, c.code) << c.what;
    }
    EXPECT_EQ(asking.shown.size(), 4u);
}

// Two stations renaming or copying at once: the second station's write lands while the first is
// kept waiting by a reader. The look for a conflict (or for the record to replace) and the write
// must be one step, or both stations pass the look and the name or group ends up twice.
TEST_F(OpenLockTest, AStationThatWaitsLooksAgainAfterTheOtherHasWritten) {
    const std::string copyFile = dir.file("TestCopy.tnx");
    appendTests({{"B", 1}});
    appendTests({{"C", 1}}, copyFile);
    struct Case {
        const char* what;
        std::string busyFile;
        std::function<void()> other;  // the other station's write
        std::function<void(RecordFiles&)> ours;
        std::string file;
        std::vector<std::pair<std::string, int>> expected;
    } cases[] = {
        {"rename",
         testFile,
         [&] {
             ASSERT_TRUE(RenameTests(files, testFile, "A", 1, "New", RenameOption::SelectedGroup));
         },
         [&](RecordFiles& f) {
             RenameTests(f, testFile, "B", 1, "New", RenameOption::SelectedGroup);
         },
         testFile,
         {{"New", 1}, {"A", 2}, {"B", 1}}},
        {"copy",
         copyFile,
         [&] { ASSERT_EQ(CopyTestRecords(files, testFile, copyFile, {2}).code, FileError::None); },
         [&](RecordFiles& f) { CopyTestRecords(f, testFile, copyFile, {2}); },
         copyFile,
         {{"C", 1}, {"A", 2}}},
    };
    for (auto& c : cases) {
        auto reader = std::make_unique<OtherProgram>(c.busyFile, OpenMode::Read);
        ASSERT_TRUE(reader->locked());
        TurnTaking turns;
        turns.atFirstPause = [&] {
            reader->release();
            c.other();
        };
        RecordFiles ours{codes, asking, turns};
        c.ours(ours);
        EXPECT_EQ(activeTests(c.file), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace tnx::testing
