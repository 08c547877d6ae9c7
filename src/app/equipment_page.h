#pragma once
// The pages of the equipment picture (NotebookEquipment1): one per configuration of the test
// equipment, and the sample printout heading. The numbers are the notebook's page indexes.

namespace tnx {

enum class EquipmentPage : int {
    GunOnly = 0,
    GunMuzzleScreens = 1,
    GunMuzzleDownrange = 2,
    GunMuzzleTarget = 3,
    PrintoutHeading = 4,
    Gun2Muzzle = 5,
    Gun2MuzzleDownrange = 6,
    Gun2MuzzleTarget = 7,
};
inline constexpr int kEquipmentPages = 8;
// The page names of the notebook.
const char* EquipmentPageName(EquipmentPage page);

}  // namespace tnx
