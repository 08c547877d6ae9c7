/*
 * Models the unit as a byte-by-byte state machine on one microsecond timeline. receive hands each
 * PC byte to onByte at its arrival time. Answers go through send into line_, spaced one byte time
 * apart, and the PC side drains line_ through arrived, take and discardArrived, with chatter
 * generated lazily inside arrived. Arrival times in line_ never decrease, since each new byte goes
 * at or after lineFreeUs_, and the counting in arrived relies on that.
 */
#include "device/sim/unit_model.h"

#include <algorithm>

namespace tnx {

namespace {

constexpr int kRequestBytes = 51;       // "D" + 50 "N", or 51 "N"
constexpr size_t kLineBacklog = 65536;  // what a receive buffer holds before bytes are lost
const std::string kNoise("\xFE\x00", 2);
constexpr char kChatter = '~';

}  // namespace

UnitModel::UnitModel(SimulatorSettings settings) : settings_(std::move(settings)) {}

// ---------------------------------------------------------------------------------------------
// The line

void UnitModel::send(std::string_view text, double t) {
    if (faults().PowerLoss || inReset_) return;
    std::string bytes = faults().Garbage ? kNoise + std::string(text) : std::string(text);
    // Example: t 0, LatencyMs 2, line free: "ER" arrives at 2086.8 and 2173.6 µs, about 86.8 µs a
    // byte.
    double at = std::max(t + settings_.LatencyMs * 1000.0, lineFreeUs_);
    // A unit that trickles its data set keeps a transfer alive with a byte now and then.
    const double gap = transferring_ && faults().TrickleMs > 0
                           ? std::max(kByteMicros, faults().TrickleMs * 1000.0)
                           : kByteMicros;
    for (char c : bytes) {
        at += gap;
        line_.emplace_back(c, at);
    }
    lineFreeUs_ = at;
    wireFromUnit += bytes;
}

void UnitModel::chatter(double nowUs) {
    if (!faults().Chatter || faults().PowerLoss || inReset_) {
        chatterUs_ = -1;
        return;
    }
    // Chatter resumes where it stopped or after the last queued answer; after a pause it starts at
    // nowUs. Example from 0 to nowUs 1000: eleven bytes, at 86.8 through 954.9 µs, and chatterUs_
    // ends at 954.9. Past the backlog, bytes are dropped but time still runs.
    double at = std::max(chatterUs_, lineFreeUs_);
    if (chatterUs_ < 0) at = std::max(nowUs, lineFreeUs_);
    while (at + kByteMicros <= nowUs) {
        at += kByteMicros;
        if (line_.size() < kLineBacklog) line_.emplace_back(kChatter, at);
    }
    chatterUs_ = at;
    lineFreeUs_ = std::max(lineFreeUs_, at);
}

size_t UnitModel::arrived(double nowUs) {
    // Generates the chatter due by now before counting, so the count includes it.
    chatter(nowUs);
    while (arrivedCount_ < line_.size() && line_[arrivedCount_].second <= nowUs) ++arrivedCount_;
    return arrivedCount_;
}

std::string UnitModel::take(double nowUs, size_t max) {
    const size_t n = std::min(arrived(nowUs), max);
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        out += line_.front().first;
        line_.pop_front();
    }
    arrivedCount_ -= n;
    return out;
}

void UnitModel::discardArrived(double nowUs) {
    // take stops at the arrived count, so bytes still in flight survive the purge.
    take(nowUs, line_.size());
}

std::optional<double> UnitModel::nextArrival() const {
    std::optional<double> next;
    if (!line_.empty()) next = line_.front().second;
    if (chatterUs_ >= 0) {
        const double c = chatterUs_ + kByteMicros;
        next = next ? std::min(*next, c) : c;
    }
    return next;
}

// ---------------------------------------------------------------------------------------------
// Reading the PC's bytes

void UnitModel::receive(std::string_view bytes, double startUs) {
    double t = startUs;
    for (char c : bytes) {
        // Each byte reaches the firmware at its own arrival time, so an answer's latency counts
        // from the command's last byte.
        t += kByteMicros;
        wireToUnit += c;
        if (faults().PowerLoss || inReset_) continue;
        onByte(c, t);
    }
}

void UnitModel::setReset(bool asserted, double nowUs) {
    if (asserted == inReset_) return;
    if (asserted) {
        // Held in reset the unit forgets everything, and what it had not yet sent is lost.
        arrived(nowUs);
        line_.resize(arrivedCount_);
        lineFreeUs_ = nowUs;
        chatterUs_ = -1;
        expect_ = Expect::Command;
        armed_ = false;
        held_ = {};
        heldShots_ = 0;
        transferring_ = false;
        inReset_ = true;
        return;
    }
    inReset_ = false;
    lineFreeUs_ = std::max(lineFreeUs_, nowUs);
    // Example: ResetMs 250, LatencyMs 2: "R" arrives 252 ms plus one byte time after the release.
    if (!faults().ignores('R')) send("R", nowUs + settings_.ResetMs * 1000.0);
}

void UnitModel::onByte(char c, double t) {
    // After "M" the next two bytes are the option bytes, whatever they are.
    if (expect_ == Expect::Option1 || expect_ == Expect::Option2) {
        // Option bytes are taken before the NoAnswer check, and each is echoed as decimal text:
        // byte 0x0A gives "10".
        const auto value = static_cast<uint8_t>(c);
        send(std::to_string(value), t);
        if (expect_ == Expect::Option1) {
            option1_ = value;
            expect_ = Expect::Option2;
            return;
        }
        option2_ = value;
        expect_ = Expect::Command;
        armed_ = true;
        armUs_ = t;
        held_ = {};
        heldShots_ = 0;
        // The burst index grows with each arm, so successive arms get successive bursts from the
        // same settings.
        pending_ = GenerateBurst(settings_, burstCount_++);
        return;
    }
    if (faults().ignores(c)) return;
    switch (c) {
        case 'E':
            send("ER", t);
            break;
        case 'X':
            if (armed_) {
                // Only the shots the unit finished recording before the stop are kept.
                const double elapsed = (t - armUs_) / 1e6;
                held_ = pending_;
                heldShots_ = 0;
                while (heldShots_ < held_.shots.size() &&
                       held_.shots[heldShots_].lastEvent <= elapsed)
                    ++heldShots_;
                armed_ = false;
            }
            send("R", t);
            break;
        case 'M':
            send("M", t);
            expect_ = Expect::Option1;
            break;
        case 'D': {
            transferring_ = true;
            ++transfers_;
            // The "D" counts as the first of the 51 request bytes, so 50 "N" bring the first
            // block.
            requestBytes_ = 1;
            nextBlock_ = 0;
            stalled_ = false;
            std::string text = dataSetText();
            SimulatorFaults& f = faults();
            if (f.BadChecksum != ChecksumFault::None) {
                // The checksum is the second-last field; one more is wrong.
                const size_t last = text.rfind(',');
                // Example: the field "12345" becomes "12346", and 999999999 wraps to 0. Once
                // clears itself in settings_, so later transfers carry the right checksum.
                const size_t prev = text.rfind(',', last - 1);
                const uint32_t cs =
                    static_cast<uint32_t>(std::stoul(text.substr(prev + 1, last - prev - 1)));
                text = text.substr(0, prev + 1) + std::to_string((cs + 1) % 1000000000u) +
                       text.substr(last);
                if (f.BadChecksum == ChecksumFault::Once) f.BadChecksum = ChecksumFault::None;
            }
            blocks_ = SplitIntoBlocks(text);
            auto block = [&](int number) -> std::string* {
                return number >= 1 && static_cast<size_t>(number) <= blocks_.size()
                           ? &blocks_[static_cast<size_t>(number) - 1]
                           : nullptr;
            };
            // A number of 0 or past the last block changes nothing; otherwise the block's first
            // comma is removed or doubled.
            if (std::string* b = block(f.LostCommaBlock)) {
                const size_t comma = b->find(',');
                if (comma != std::string::npos) b->erase(comma, 1);
            }
            if (std::string* b = block(f.ExtraCommaBlock)) {
                const size_t comma = b->find(',');
                if (comma != std::string::npos) b->insert(comma, ",");
            }
            break;
        }
        case 'N':
            if (transferring_ && ++requestBytes_ >= kRequestBytes) {
                requestBytes_ = 0;
                sendBlock(t);
            }
            break;
        case 'Z':
            transferring_ = false;
            break;
        default:
            break;  // noise on the line
    }
}

void UnitModel::sendBlock(double t) {
    // Once every block is out, or after a stall, requests get nothing until the next "D".
    if (stalled_ || nextBlock_ >= blocks_.size()) return;
    const std::string& block = blocks_[nextBlock_++];
    // nextBlock_ has already been advanced, so here it is the 1-based block number, and StallBlock
    // 0 never matches; the half is rounded down.
    if (static_cast<size_t>(faults().StallBlock) == nextBlock_) {
        send(std::string_view(block).substr(0, block.size() / 2), t);
        stalled_ = true;
        return;
    }
    send(block, t);
}

// ---------------------------------------------------------------------------------------------
// The burst

void UnitModel::holdBurst(const SimulatedBurst& burst) {
    armed_ = false;
    held_ = burst;
    heldShots_ = burst.shots.size();
}

std::string UnitModel::dataSetText() const {
    return EncodeDataSet(BurstDataSet(held_, heldShots_, settings_.Firmware, option1_, option2_));
}

}  // namespace tnx
