#include "app/app_context.h"

namespace tnx {

AppContext::AppContext(std::string programFolder, Prompt& p, Clock& c)
    : ProgramFolder(std::move(programFolder)),
      prompt(p),
      clock(c),
      Files(Codes, p, c),
      Test(std::make_unique<TestRecord>()),
      Results(std::make_unique<ShotResults>()),
      Display{*Test, *Results, Stats, Settings, Units, Table} {
    ClearTestRecord(*Test, c.now(), Settings.LoadLabel12, Settings.LoadLabel13);
    ClearGunRecord(Gun);
    ClearLoadRecord(Load, Settings.LoadLabel12, Settings.LoadLabel13);
    Table.setUnits(&Units);
}

SelectedPicks SplitSelectedTests(const std::vector<SelectedTest>& tests) {
    SelectedPicks out;
    out.numbers.reserve(tests.size());
    out.picks.reserve(tests.size());
    for (const SelectedTest& s : tests) {
        out.numbers.push_back(s.recordNo);
        out.picks.push_back(s.listed);
    }
    return out;
}

}  // namespace tnx
