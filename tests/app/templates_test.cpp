// Gun and load templates of the parameter page: saving into missing, matching and foreign files,
// and loading a template into its panel.

#include <QLabel>

#include "app/template_commands.h"
#include "app_fixture.h"

namespace tnx::testing {
namespace {

// Adds helpers that read and write the gun and load files through their own RecordFiles and fresh
// StatusCodes, apart from the window's context, so the tests check what actually reached disk.
class Templates : public AppTest {
  protected:
    std::string gunFile() const { return folder.file("GunData.tnx"); }
    std::string loadFile() const { return folder.file("LoadData.tnx"); }
    GunRecord gunAt(int n) {
        StatusCodes codes;
        RecordFiles files(codes, prompt, clock);
        GunRecord g{};
        // The helper returns a value and so cannot use ASSERT. A failed read is reported, and the
        // zero-filled record is returned.
        EXPECT_TRUE(files.ReadGunRecord(gunFile(), n, g));
        return g;
    }
    LoadRecord loadAt(int n) {
        StatusCodes codes;
        RecordFiles files(codes, prompt, clock);
        LoadRecord l{};
        EXPECT_TRUE(files.ReadLoadRecord(loadFile(), n, l));
        return l;
    }
    void storeGun(const std::string& name, double rof) {
        StatusCodes codes;
        RecordFiles files(codes, prompt, clock);
        GunRecord g;
        ClearGunRecord(g);
        g.RecordId.setRaw(kGunRecordId);
        g.Deleted = 0;
        g.GunName = name;
        g.RateOfFire = rof;
        // Index 0 appends: two calls leave the first gun as record 1 and the second as record 2.
        ASSERT_TRUE(files.WriteGunRecord(gunFile(), 0, g));
    }
};

TEST_F(Templates, SavingAGunIntoAMissingFileCreatesItWithTheTemplateAsRecordOne) {
    MainWindow& w = start();
    type(Parameter::GunName, "M2HB");
    type(Parameter::MfgModel, "General Dynamics");
    type(Parameter::RateOfFire, "550");
    w.templates().saveGun();
    // 205 bytes is one gun record. The later 2 * 205 shows that an overwrite does not make the
    // file grow.
    ASSERT_EQ(sizeOf(gunFile()), 205);
    const GunRecord g = gunAt(1);
    EXPECT_EQ(g.GunName.str(), "M2HB");
    EXPECT_EQ(g.MfgModel.str(), "General Dynamics");
    EXPECT_DOUBLE_EQ(g.RateOfFire, 550);
    EXPECT_EQ(g.Deleted, 0);
    // After the save, the rate of fire on the page is shown without decimals.
    EXPECT_EQ(text(Parameter::RateOfFire), "550");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(prompt.shown[0].text, "Gun template saved.\r\n\r\nNo errors reported.");
}

TEST_F(Templates, AGunOfTheSameNameInOtherLetterCaseIsOverwrittenOnYes) {
    storeGun("M2HB", 500);
    storeGun("M60", 600);
    MainWindow& w = start();
    // " m2hb " matches the stored "M2HB" once case and outer spaces are ignored. No leaves record
    // 1 as it was, and Yes rewrites it in place with the trimmed name as typed.
    type(Parameter::GunName, " m2hb ");
    type(Parameter::RateOfFire, "575");
    prompt.answers = {Answer::No};
    w.templates().saveGun();
    EXPECT_EQ(prompt.shown[0].text,
              "This gun template name already exists!\r\n\r\nDo you want to overwrite existing "
              "template?");
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_DOUBLE_EQ(gunAt(1).RateOfFire, 500);

    prompt.answers = {Answer::Yes};
    w.templates().saveGun();
    EXPECT_EQ(sizeOf(gunFile()), 2 * 205);
    EXPECT_EQ(gunAt(1).GunName.str(), "m2hb");
    EXPECT_DOUBLE_EQ(gunAt(1).RateOfFire, 575);
    EXPECT_EQ(gunAt(2).GunName.str(), "M60");
}

TEST_F(Templates, ShortNamesAreRefused) {
    MainWindow& w = start();
    // "M" is one character, and " " is empty once trimmed, so both are refused and neither file is
    // created.
    type(Parameter::GunName, "M");
    w.templates().saveGun();
    type(Parameter::LoadName, " ");
    w.templates().saveLoad();
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[0].text,
              "The Gun template must have a unique name\r\nof at least two characters in length");
    EXPECT_EQ(prompt.shown[1].text,
              "The Load template must have a unique name\r\nof at least two characters in length");
    EXPECT_FALSE(folder.exists("GunData.tnx"));
    EXPECT_FALSE(folder.exists("LoadData.tnx"));
}

TEST_F(Templates, AFileOfAnotherKindIsNotWritten) {
    // A test record in the gun file makes it a file of another kind. The save stops with error
    // 0014 and leaves the file's size as it was.
    store(gunFile(), *record("A test", 0));
    const int64_t size = sizeOf(gunFile());
    MainWindow& w = start();
    type(Parameter::GunName, "M2HB");
    w.templates().saveGun();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].text, "Errors trying to access gun file:\r\n" + gunFile() +
                                        "\r\nThe Gun template is NOT saved!\r\nError No: 0014");
    EXPECT_EQ(prompt.shown[0].buttons, Buttons::Abort);
    EXPECT_EQ(sizeOf(gunFile()), size);
}

TEST_F(Templates, SavingALoadStoresItsLabelsAndNote) {
    MainWindow& w = start();
    type(Parameter::LoadName, "M80 Ball");
    type(Parameter::BullWgt, "147");
    type(Parameter::Load12, "52000 psi");
    page().MemoLoadNote->setPlainText(QStringLiteral("lot 4 of 7"));
    w.templates().saveLoad();
    EXPECT_EQ(prompt.lastText(), "Load template saved.\r\n\r\nNo errors reported.");
    const LoadRecord l = loadAt(1);
    EXPECT_EQ(l.LoadName.str(), "M80 Ball");
    EXPECT_DOUBLE_EQ(l.BullWgt, 147);
    // Like the rate of fire, the bullet weight is reformatted on the page, here to one decimal.
    EXPECT_EQ(text(Parameter::BullWgt), "147.0");
    EXPECT_EQ(l.Load12.str(), "52000 psi");
    // The label texts are taken from the page's labels, and the note gains a closing CRLF.
    EXPECT_EQ(l.Load12Label.str(), "Max Avg Press");
    EXPECT_EQ(l.Load13Label.str(), "Avg Velocity");
    EXPECT_EQ(l.LoadNote.str(), "lot 4 of 7\r\n");
}

TEST_F(Templates, LoadingALoadWithoutLabelsShowsTheLabelsOfTheSettings) {
    setting("LoadLabel12", "Chamber Pressure Max");  // cut to 13 characters
    {
        StatusCodes codes;
        RecordFiles files(codes, prompt, clock);
        LoadRecord l;
        // The record is cleared with empty labels, so loading it must fall back to the labels in
        // the settings.
        ClearLoadRecord(l, "", "");
        l.RecordId.setRaw(kLoadRecordId);
        l.LoadName = "Match 175";
        l.BullWgt = 175;
        l.LoadNote = "a\r\nb\r\n";
        ASSERT_TRUE(files.WriteLoadRecord(loadFile(), 0, l));
    }
    MainWindow& w = start();
    // The page label is overwritten first to show that loading replaces it with the settings'
    // text, cut to 13 characters.
    page().LabelLoad12->setText(QStringLiteral("something"));
    picker->load = 1;
    w.templates().loadLoad();
    EXPECT_EQ(text(Parameter::LoadName), "Match 175");
    EXPECT_EQ(text(Parameter::BullWgt), "175.0");
    EXPECT_EQ(page().LabelLoad12->text(), "Chamber Press");
    EXPECT_EQ(page().LabelLoad13->text(), "Avg Velocity");
    EXPECT_EQ(page().MemoLoadNote->toPlainText(), "a\nb");
    // The test record itself changes only when the page is next copied into it.
    EXPECT_EQ(ctx->Test->Load.LoadName.str(), "Default Load");
}

TEST_F(Templates, LoadingAGunFillsThePanelAndNothingChosenLeavesIt) {
    storeGun("M240B", 750);
    MainWindow& w = start();
    // A pick of 0 means nothing was chosen, so the panel keeps its defaults.
    picker->gun = 0;
    w.templates().loadGun();
    EXPECT_EQ(text(Parameter::GunName), "Default Gun");
    picker->gun = 1;
    w.templates().loadGun();
    EXPECT_EQ(text(Parameter::GunName), "M240B");
    EXPECT_EQ(text(Parameter::RateOfFire), "750");
}

}  // namespace
}  // namespace tnx::testing
