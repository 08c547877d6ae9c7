/*
 * Turns a shot's error flags into the text of the diagnosis window and lists its raw channel times
 * below it. ShotDiagnosis reads each flag of shot n from the record and collects one sentence per
 * flag in a Sentences builder. The screen and velocity sentences replace what came before; the
 * others are appended after an empty line. RawTimesText prints the screen and microphone times
 * relative to shot 1's screen-1 time or to each other, and AppendRawData joins both texts under a
 * heading.
 */
#include "compute/shot_diagnosis.h"

#include <cmath>

#include "core/number_format.h"

namespace tnx {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kNotTriggered = "- - - -";

// Builds the explanation item by item, an empty line between items.
class Sentences {
  public:
    // Discards everything written so far, so a later set overwrites an earlier sentence.
    void set(const std::string& s) {
        text_ = s;
        written_ = true;
    }
    void append(const std::string& s) {
        // The empty line goes only between items: the first append on a fresh builder adds none,
        // while an append after set adds one.
        if (written_) text_ += "\r\n\r\n";
        text_ += s;
        written_ = true;
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    bool written_ = false;
};

std::string Seconds(double s, NumberSeparators sep) {
    return FormatFixed(s, 15, 6, sep);
}
std::string Microseconds(double s, NumberSeparators sep) {
    // Converts seconds to whole microseconds, so 0.000125 s is printed as 125.
    return FormatFixed(s * 1000000, 15, 0, sep);
}

}  // namespace

std::string ShotDiagnosis(const TestRecord& rec, int n, const UnitSystem& units,
                          NumberSeparators sep) {
    const std::string none = kNoShotErrorsText;
    // With no flag at all, the fixed text is returned before any single flag is read.
    if (!rec.hasErrors(n)) return none;
    auto has = [&](int kind) { return rec.error(kind, n) != 0; };

    Sentences out;
    if (has(ErrScreen1)) out.set("Screen 1 did not trigger.");
    // When both screens failed, this sentence replaces the screen-1 sentence, because set
    // overwrites.
    if (has(ErrScreen2)) out.set("Screen 2 did not trigger.");
    // Velocity and muzzle ROF sentences are written only when both screens triggered.
    if (!has(ErrScreen1) && !has(ErrScreen2)) {
        if (has(ErrNoVelocity)) {
            const double s1 = rec.time(ChScreen1, n), s2 = rec.time(ChScreen2, n);
            // Screen times less than 0.00001 s apart count as simultaneous, which also keeps the
            // division below away from zero.
            if (std::fabs(s2 - s1) < 0.00001) {
                out.set("Screens 1 and 2 triggered at the same time.");
            } else {
                // The velocity is the screen spacing over the screen interval, converted to
                // display units; a spacing of 2 and an interval of 0.001 s give 2000 before
                // conversion.
                const double v = units.toDisplay(UnitKind::Velocity, rec.Scr1ToScr2 / (s2 - s1));
                out.set("Muzzle velocity is out of range.\r\nIndicated velocity: " +
                        FormatFixed(v, 15, 0, sep) + " " + units.label(UnitKind::Velocity));
            }
        }
        if (has(ErrNoMuzzleRof)) out.append("Muzzle ROF could not be calculated.");
    }
    // Silent mics take precedence, so when both mic flags are set only this sentence is written.
    if (has(ErrTwoMicsSilent))
        out.append(std::string("Two or more mics did not trigger, so the ") + kCrLf +
                   "shot's location could not be calculated.");
    else if (has(ErrTwoMicsInvalid))
        out.append(std::string("Two or more mic times are invalid, so the ") + kCrLf +
                   "shot's location could not be calculated.");
    if (has(ErrWellOutside)) out.append("Shot is well outside target.");
    if (has(ErrOutside)) out.append("Shot is outside target.");
    if (has(ErrNoTargetRof)) out.append("Target ROF could not be calculated.");
    if (has(ErrOneMicMissing))
        out.append(std::string("One mic did not trigger. ") + "Used other three to calc location." +
                   kCrLf + "This does not affect other measurements.");
    // If flags were set but none of them has a sentence here, the text stays empty and the
    // no-errors text is returned.
    return out.text().empty() ? none : out.text();
}

std::string RawTimesText(const TestRecord& rec, int n, NumberSeparators sep) {
    auto c = [&](int channel) { return rec.time(channel, n); };
    // Shot 1's screen-1 time is the epoch from which the muzzle and first-mic times are counted.
    const double epoch = rec.time(ChScreen1, 1);
    std::string t = "Muzzle Epoch Time:  ";
    // Shot 1 shows 0 instead of its own difference; a non-positive time means the channel did not
    // trigger.
    t += c(ChScreen1) > 0 ? Seconds(n == 1 ? 0.0 : c(ChScreen1) - epoch, sep) + " Sec."
                          : kNotTriggered;
    t += kCrLf;
    for (int k : {ChScreen1, ChScreen2}) {
        // The label prints the channel value itself, so the screen numbers shown are ChScreen1 and
        // ChScreen2.
        t += "Screen " + std::to_string(k) + ":  ";
        t += c(k) > 0 ? Microseconds(c(k) - c(ChScreen1), sep) : kNotTriggered;
        t += " µSec.";
        t += kCrLf;
    }
    t += kCrLf;
    t += "First Microphone Time:  ";
    t += c(ChFirstMic) > 0 ? Seconds(c(ChFirstMic) - epoch, sep) + " Sec." : kNotTriggered;
    t += kCrLf;
    const char* letters = "ABCD";
    // Relies on ChMicA..ChMicD being consecutive channels; k - ChMicA picks the letter A to D.
    for (int k = ChMicA; k <= ChMicD; ++k) {
        t += std::string("Microphone ") + letters[k - ChMicA] + ":  ";
        t += c(k) > 0 ? Microseconds(c(k) - c(ChFirstMic), sep) : kNotTriggered;
        t += " µSec.";
        t += kCrLf;
    }
    return t;
}

std::string AppendRawData(const std::string& text, const TestRecord& rec, int n,
                          NumberSeparators sep) {
    // The raw data follows the diagnosis after an empty line and a heading.
    return text + "\r\n\r\n<<< Raw Data >>>\r\n\r\n" + RawTimesText(rec, n, sep);
}

}  // namespace tnx
