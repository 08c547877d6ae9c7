/*
 * Sets up the process-wide state. Codes, Test and Results are declared before Files and Display,
 * so they already exist when those bind to them. The test, gun and load records start cleared.
 */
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

}  // namespace tnx
