/*
 * Runs the garage: browsing and buying buses, dressing them in paints, wraps and rims, upgrading
 * them, and moving the camera for the rim view. The catalogue in buses and the saved busDatas are
 * parallel lists, both indexed by currentBus. Start fills in missing records before anything is
 * drawn, and Record repairs a short one on each access. Purchases check UserCoins, change the
 * record and charge through MainMenuManager::DetuctCurrencey, which saves and reloads. Because a
 * reload can replace records, changes have to be saved before one, and references taken anew after
 * it.
 */
#include "game/garage/GarageManager.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuManager.h"
#include "game/state/SaveData.h"
#include "game/state/SaveLoadManager.h"

namespace busway {

using namespace engine;

namespace {

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Returns null for a missing object or too high an index, so lookups can be nested and passed
// straight to Show. The index must not be negative.
GameObject* Child(GameObject* go, int i) {
    if (!go || i >= go->transform().childCount()) return nullptr;
    return go->transform().GetChild(i)->gameObject();
}

void Clickable(GameObject* go, bool on) {
    if (!go) return;
    if (auto* b = go->GetComponent<Button>()) b->interactable = on;
}

// Every wheel object of a set, the further wheels included when it has them.
template <class F> void EachWheel(const Rims& r, F fn) {
    for (GameObject* g : {r.FL.get(), r.FR.get(), r.RR.get(), r.RL.get()})
        if (g) fn(g);
    // The flag decides, not the list: with haveExtraWeek false the entries of extraWheel are
    // ignored.
    if (r.haveExtraWeek)
        for (const auto& g : r.extraWheel)
            if (g) fn(g.get());
}

// Grows a list to n entries and never shortens it, so existing entries keep their values. Returns
// whether anything was added.
template <class T> bool Extend(std::vector<T>& v, size_t n, T fill) {
    if (v.size() >= n) return false;
    v.resize(n, fill);
    return true;
}

// Older or hand-edited files may carry shorter lists than the record layout needs: the missing
// entries take their fresh values.
void FitRecord(BusDataS& r) {
    // Entry 0 is pushed as owned before the padding with false; an empty list would otherwise end
    // up with its first paint locked. Wraps are handled alike, while rims have no free entry.
    if (r.unlockedpaints.empty()) r.unlockedpaints.push_back(true);
    Extend(r.unlockedpaints, size_t(GarageManager::kPaints), false);
    Extend(r.unlockedRims, size_t(GarageManager::kRims), false);
    if (r.unlockedWraps.empty()) r.unlockedWraps.push_back(true);
    Extend(r.unlockedWraps, size_t(GarageManager::kWraps), false);
}

void SetFill(Image* img, float v) {
    if (img) img->fillAmount = v;
}

// Turns a fraction into a whole percentage, so 0.254 reads "25%".
void SetPercent(Text* t, float v) {
    if (!t) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", double(v) * 100.0);
    t->text = buf;
}

}  // namespace

// Builds the starting record for bus i. Each stat is a separate draw from 0.1 to 0.2 multiplied by
// i + 1, so bus 0 starts between 0.1 and 0.2 and bus 2 between 0.3 and 0.6.
BusDataS FirstTimeBusData(int i) {
    auto level = [i] { return Random::Range(0.1f, 0.2f) * float(i + 1); };
    std::vector<bool> paints(GarageManager::kPaints, false);
    paints[0] = true;
    // Drawn into variables first because C++ leaves the evaluation order of constructor arguments
    // open; here the order of the random draws is fixed.
    float e = level(), b = level(), a = level(), h = level();
    return BusDataS(GarageManager::kNoPaint, GarageManager::kNoRims, 0, true, std::vector<bool>(GarageManager::kRims, false),
                    paints, {true, false}, false, false, false, false, false, e, b, a, h);
}

// ---------------------------------------------------------------- helpers

MainMenuManager* GarageManager::Menu() const { return gameObject()->GetComponent<MainMenuManager>(); }

// The menu is looked up on this same game object at each click. Without one the garage works on
// silently.
void GarageManager::Click() const {
    if (MainMenuManager* m = Menu()) m->ButtonPressed();
}

void GarageManager::NotEnoughCoins() const {
    if (MainMenuManager* m = Menu()) Show(m->NotEnoughCoinPanel, true);
}

// The index is not checked, so callers must know that i is within busDatas. The reference points
// into the live save: writing through it changes the save in memory, and it should not be kept
// across a load.
BusDataS& GarageManager::Record(int i) const {
    BusDataS& r = SaveData::Instance->busDatas[size_t(i)];
    FitRecord(r);  // a load since the garage started may have brought short lists back
    return r;
}

// The order of the tests matters: both range checks come before Record, which indexes without
// checking. A bus with no record counts as not owned.
bool GarageManager::CurrentOwned() const {
    return HasBus(currentBus) && currentBus < int(SaveData::Instance->busDatas.size()) && Record(currentBus).unlocked;
}

// ---------------------------------------------------------------- catalogue and purchase

void GarageManager::Start() {
    SaveLoadManager::LoadGame();
    currentBus = SaveData::Instance->currentBus;
    if (!HasBus(currentBus)) currentBus = 0;  // a bus the catalogue no longer has
    // Remembers the camera's starting pose as home, so Update has somewhere to return it to even
    // before the rim view is opened.
    if (mainCam) {
        lastCamPos = mainCam->transform()->position();
        lastRotPos = mainCam->transform()->rotation();
    }
    // Must precede the checks below, which read the current bus's record.
    SetFirstTimeBusData();
    CheckUnlockedPaints();
    CheckUnlockedWraps();
    CheckCurrentRim();
    CheckCurrentBus(currentBus);
    CheckUpgradeValues();
}

// Gives each catalogue bus a record and leaves existing ones in place: with 3 records and 5 buses,
// only indices 3 and 4 are created. The position in the list is the sole link between a record and
// its bus.
void GarageManager::SetFirstTimeBusData() {
    if (!SaveData::Instance->PrivacyPolicy) {
        // Only the missing records: a game restarted before the notice is accepted keeps its list.
        for (int i = int(SaveData::Instance->busDatas.size()); i < int(buses.size()); ++i) {
            SaveData::Instance->busDatas.push_back(FirstTimeBusData(i));
            SaveLoadManager::SaveGame();
        }
    }
    // A file from an older catalogue or edited by hand: fill what is missing with the defaults.
    for (int i = int(SaveData::Instance->busDatas.size()); i < int(buses.size()); ++i)
        SaveData::Instance->busDatas.push_back(FirstTimeBusData(i));
    for (BusDataS& r : SaveData::Instance->busDatas) FitRecord(r);
    // With no buses and no records there is no entry 0 to unlock.
    if (SaveData::Instance->busDatas.empty()) return;
    // The first bus is owned whatever the file says, so the player has one to drive.
    SaveData::Instance->busDatas[0].unlocked = true;
    SaveLoadManager::SaveGame();
}

void GarageManager::HideAllBuses() {
    for (BusData& b : buses) Show(b.Bus, false);
}

// Switches between the buying and the owning state of the current bus. The rim buttons are missing
// here because CheckUnlockedRims sets them from the record.
void GarageManager::CheckUnlocekdBus() {
    bool owned = CurrentOwned();
    Show(BuyBtn, !owned);
    Show(UpgradeBtnSpec, owned);
    if (!owned && busPrice && HasBus(currentBus)) busPrice->text = std::to_string(buses[size_t(currentBus)].price);
    for (GameObject* tab : {PaintBtn.get(), UpgradeBtn.get(), WrapBtn.get(), RimBtn.get()}) Clickable(tab, owned);
    // A strip left open while browsing shows a locked bus's choices greyed out.
    for (const auto& b : PaintsBtns) Clickable(b, owned);
    for (const auto& b : WrapsBtns) Clickable(b, owned);
}

// ApplyPaint and ApplyWrap dress currentBus rather than i, so callers set currentBus to i
// beforehand.
void GarageManager::ApplyLook(int i) {
    if (!HasBus(i) || i >= int(SaveData::Instance->busDatas.size())) return;
    const BusDataS& r = Record(i);
    // A body shows either a wrap or a paint, and this flag picks which stored id is used. The
    // record is read in full before the rim checks below, since those reload the save.
    if (r.wrapsActive)
        ApplyWrap(r.wrapsId);
    else
        ApplyPaint(r.PaintId);
    CheckUnlockedRims();
    CheckCurrentRim();
}

// Shows a bus without storing it as the chosen one, and applies its saved look whether or not it
// is owned. SelectBus is the variant that saves.
void GarageManager::CheckCurrentBus(int i) {
    if (!HasBus(i)) return;
    currentBus = i;
    HideAllBuses();
    Show(buses[size_t(i)].Bus, true);
    CheckUnlocekdBus();
    ApplyLook(i);
}

void GarageManager::SelectBus(int b) {
    if (!HasBus(b)) return;
    currentBus = b;
    HideAllBuses();
    Show(buses[size_t(b)].Bus, true);
    CheckUnlocekdBus();
    if (!CurrentOwned()) return;  // a locked bus is only looked at
    // Reached for owned buses alone, so browsing past a locked one leaves the saved choice as it
    // was. The save has to come before ApplyLook, whose rim checks load the file again.
    SaveData::Instance->currentBus = currentBus;
    SaveLoadManager::SaveGame();
    CheckUnlockedPaints();
    CheckUnlockedWraps();
    ApplyLook(currentBus);
}

void GarageManager::Next() {
    if (buses.empty()) return;
    // The modulo wraps the end to the start: with 3 buses, index 2 goes to 3 % 3 = 0.
    SelectBus((currentBus + 1) % int(buses.size()));
    Click();
}

void GarageManager::Pre() {
    if (buses.empty()) return;
    // Index 0 is handled apart because subtracting 1 would leave the list; with 3 buses it goes to
    // 2.
    SelectBus(currentBus <= 0 ? int(buses.size()) - 1 : currentBus - 1);
    Click();
}

void GarageManager::BuyBus() {
    if (!HasBus(currentBus) || currentBus >= int(SaveData::Instance->busDatas.size())) return;
    int p = buses[size_t(currentBus)].price;
    // A balance equal to the price is enough.
    if (SaveData::Instance->UserCoins < p) {
        NotEnoughCoins();
        return;
    }
    // Unlocked and saved before the charge, because DetuctCurrencey reloads the save and an
    // unsaved unlock could be lost.
    Record(currentBus).unlocked = true;
    SaveLoadManager::SaveGame();
    MainMenuManager::DetuctCurrencey(p);
    // Selecting the bus again now takes the owned path: it becomes the saved choice and the buy
    // button gives way to the upgrade one.
    SelectBus(currentBus);
    Click();
}

// ---------------------------------------------------------------- paints

void GarageManager::ApplyPaint(int i) {
    if (!HasBus(currentBus)) return;
    const BusData& bus = buses[size_t(currentBus)];
    if (i < 0 || i >= int(bus.paints.size())) return;  // "no paint chosen" keeps the body as it is
    // Swaps in bus.White so that a former wrap's texture does not stay under the tint. The sparks
    // take the paint's colour.
    Dress(bus.White, bus.paints[size_t(i)], bus.paints[size_t(i)]);
    // Child 1 of a paint button marks the selection, shown on the chosen button and hidden on the
    // others.
    for (size_t k = 0; k < PaintsBtns.size(); ++k) Show(Child(PaintsBtns[k], 1), int(k) == i);
}

void GarageManager::ChangeBusPaint(int i) {
    if (i < 0 || i >= kPaints || !CurrentOwned()) return;
    BusDataS& r = Record(currentBus);
    // An owned paint is free to put on again. Choosing it also turns the wrap off, so the next
    // ApplyLook restores the paint.
    if (r.unlockedpaints[size_t(i)]) {
        r.wrapsActive = false;
        r.PaintId = i;
        SaveLoadManager::SaveGame();
        ApplyPaint(i);
        return;
    }
    if (SaveData::Instance->UserCoins < kItemPrice) {
        NotEnoughCoins();
        return;
    }
    // All changes to the record come before the charge, which saves them along with the coins.
    // After that call r may refer to replaced data and is not used again.
    r.wrapsActive = false;
    r.PaintId = i;
    r.unlockedpaints[size_t(i)] = true;
    MainMenuManager::DetuctCurrencey(kItemPrice);
    CheckUnlockedPaints();
    ApplyPaint(i);
}

void GarageManager::CheckUnlockedPaints() {
    if (currentBus >= int(SaveData::Instance->busDatas.size())) return;
    const auto& owned = Record(currentBus).unlockedpaints;
    // The lock sits one level deeper than on the other strips, at child 0 of the button's child 0.
    // A button beyond the end of the owned list counts as locked.
    for (size_t k = 0; k < PaintsBtns.size(); ++k) Show(Child(Child(PaintsBtns[k], 0), 0), !(k < owned.size() && owned[k]));
}

void GarageManager::ChangeSparkParticleColor(int paintId) {
    if (!HasBus(currentBus)) return;
    const auto& paints = buses[size_t(currentBus)].paints;
    if (paintId >= 0 && paintId < int(paints.size())) PlaySparks(paints[size_t(paintId)]);
}

void GarageManager::ChangeSparkParticleColor(float r, float g, float b, float a) { PlaySparks(Color(r, g, b, a)); }

void GarageManager::PlaySparks(Color c) {
    if (sparkParticleObjects.empty()) return;
    // Only the first object is activated here; the loop then recolours and restarts each particle
    // system it finds in the list.
    Show(sparkParticleObjects[0], true);
    for (const auto& go : sparkParticleObjects) {
        if (!go) continue;
        if (auto* ps = go->GetComponent<ParticleSystem>()) {
            ps->startColor = c;
            // Removes particles still flying in the previous colour before the new burst starts.
            ps->Clear();
            ps->Play();
        }
    }
}

// Gives each body material the same texture and tint. It indexes buses directly, so callers must
// have passed HasBus. The sparks are started inside the loop, so a bus without materials gets
// none.
void GarageManager::Dress(const std::shared_ptr<Texture>& texture, Color tint, Color sparks) {
    for (const auto& m : buses[size_t(currentBus)].BusMats) {
        if (!m) continue;
        m->mainTexture = texture;
        PlaySparks(sparks);
        m->color = tint;
    }
}

// ---------------------------------------------------------------- rims

void GarageManager::ApplyRimSet(int i) {
    if (!HasBus(currentBus)) return;
    const auto& sets = buses[size_t(currentBus)].rims;
    if (i < 0 || i >= int(sets.size())) return;
    // The stock wheels stay active; only their drawing is switched.
    EachWheel(sets[0], [i](GameObject* g) {
        // The argument true extends the search to inactive children, so renderers on hidden parts
        // are switched as well.
        for (auto* mr : g->GetComponentsInChildren<MeshRenderer>(true)) mr->SetEnabled(i == 0);
    });
    // Hides the bought sets first, so that at most the chosen one is visible afterwards. With i =
    // 2, sets 1 and up go off and set 2 comes back on; with i = 0 they stay off and the stock
    // wheels are drawn.
    for (size_t k = 1; k < sets.size(); ++k) EachWheel(sets[k], [](GameObject* g) { g->SetActive(false); });
    if (i != 0) EachWheel(sets[size_t(i)], [](GameObject* g) { g->SetActive(true); });
}

void GarageManager::ChangeRims(int i) {
    if (i < 0 || i >= kRims || !CurrentOwned()) return;  // 8, the fresh record's value, keeps the stock wheels
    BusDataS& r = Record(currentBus);
    if (r.unlockedRims[size_t(i)]) {
        ApplyRimSet(i);
        r.RimsId = i;
        SaveLoadManager::SaveGame();
        return;
    }
    Debug::Log("Imhere");
    if (SaveData::Instance->UserCoins >= kItemPrice) {
        MainMenuManager::DetuctCurrencey(kItemPrice);
        ApplyRimSet(i);
        // The record is fetched again because the charge above reloaded the save and r may be out
        // of date.
        Record(currentBus).unlockedRims[size_t(i)] = true;
        Record(currentBus).RimsId = i;
        // Needed before CheckUnlockedRims, which loads the save and would otherwise lose the new
        // rim.
        SaveLoadManager::SaveGame();
        CheckUnlockedRims();
    } else {
        NotEnoughCoins();
    }
}

// Puts on the saved rims of the current bus. An id with no matching set leaves the wheels
// untouched, as ApplyRimSet returns early.
void GarageManager::CheckCurrentRim() {
    SaveLoadManager::LoadGame();
    if (currentBus >= int(SaveData::Instance->busDatas.size())) return;
    ApplyRimSet(Record(currentBus).RimsId);
}

void GarageManager::CheckUnlockedRims() {
    SaveLoadManager::LoadGame();
    if (currentBus >= int(SaveData::Instance->busDatas.size())) return;
    const auto& owned = Record(currentBus).unlockedRims;
    for (size_t k = 0; k < RimsBtns.size(); ++k) {
        bool on = k < owned.size() && owned[k];
        // A rim button's clickability follows ownership of that rim, not of the bus, and child 1
        // is the lock shown on the rest.
        Clickable(RimsBtns[k], on);
        Show(Child(RimsBtns[k], 1), !on);
    }
}

// ---------------------------------------------------------------- wraps

void GarageManager::ApplyWrap(int i) {
    if (!HasBus(currentBus)) return;
    const BusData& bus = buses[size_t(currentBus)];
    if (i < 0 || i >= int(bus.wraps.size())) return;
    // A white tint leaves the wrap's own colours unchanged, and the sparks are a neutral mid grey
    // because a wrap has no single colour to lend them.
    Dress(bus.wraps[size_t(i)], Color::white(), Color(0.5f, 0.5f, 0.5f, 1.0f));
}

void GarageManager::ChangeWrap(int i) {
    if (i < 0 || i >= kWraps || !CurrentOwned()) return;
    BusDataS& r = Record(currentBus);
    if (r.unlockedWraps[size_t(i)]) {
        r.wrapsActive = true;
        r.wrapsId = i;
        SaveLoadManager::SaveGame();
        ApplyWrap(i);
        return;
    }
    if (SaveData::Instance->UserCoins >= kItemPrice) {
        MainMenuManager::DetuctCurrencey(kItemPrice);
        // Fetched after the charge, since the reload may have replaced the record r refers to. The
        // unlock and the selection are then stored by a save of their own.
        BusDataS& bought = Record(currentBus);
        bought.unlockedWraps[size_t(i)] = true;
        bought.wrapsActive = true;
        bought.wrapsId = i;
        SaveLoadManager::SaveGame();
        CheckUnlockedWraps();
        ApplyWrap(i);
    } else {
        NotEnoughCoins();
        Debug::Log("ImHere");
    }
}

void GarageManager::CheckUnlockedWraps() {
    if (currentBus >= int(SaveData::Instance->busDatas.size())) return;
    const auto& owned = Record(currentBus).unlockedWraps;
    for (size_t k = 0; k < WrapsBtns.size(); ++k) Show(Child(WrapsBtns[k], 1), !(k < owned.size() && owned[k]));
}

// ---------------------------------------------------------------- tabs and camera

void GarageManager::OffAllOptions() {
    // Each branch of ChangeOptionsUi calls this before opening its own strip, so two are never
    // left open together. Child 0 of a tab is its highlight.
    for (GameObject* p : {PaintsOptions.get(), RimsOptions.get(), WrapsOptions.get()}) Show(p, false);
    for (GameObject* tab : {PaintBtn.get(), RimBtn.get(), WrapBtn.get(), UpgradeBtn.get()}) Show(Child(tab, 0), false);
    Show(UpgradationSideBar, false);
    Show(upgradeText, false);
}

// Does nothing unless the rim view is on. Otherwise Update eases the camera home for 1.5 seconds;
// at 5 units per second that covers 7.5 units, so the two views must lie no further apart to meet
// in that time.
void GarageManager::CameraReturn() {
    if (!changeAngle) return;
    changeAngle = false;
    resetAngle = true;
    Invoke(&GarageManager::CamResetDone, 1.5f);
}

void GarageManager::CamResetDone() {
    changeAngle = false;
    resetAngle = false;
}

void GarageManager::ChangeOptionsUi(const std::string& name) {
    Click();
    if (name == "Paints") {
        OffAllOptions();
        Show(PaintsOptions, true);
        Show(Child(PaintBtn, 0), true);
        Show(PreBtn, true);
        Show(NextBtn, true);
        CameraReturn();
    } else if (name == "Rims") {
        OffAllOptions();
        Show(RimsOptions, true);
        Show(Child(RimBtn, 0), true);
        // The pose is taken before changeAngle lets Update move the camera, because this is where
        // CameraReturn will bring it back to.
        if (mainCam) {
            lastCamPos = mainCam->transform()->position();
            lastRotPos = mainCam->transform()->rotation();
        }
        changeAngle = true;
        Show(PreBtn, false);
        Show(NextBtn, false);
    } else if (name == "Wraps") {
        OffAllOptions();
        Show(WrapsOptions, true);
        Show(Child(WrapBtn, 0), true);
        CameraReturn();
    } else if (name == "Upgrades") {
        OffAllOptions();
        Show(Child(UpgradeBtn, 0), true);
        Show(UpgradationSideBar, true);
        Show(upgradeText, true);
        CameraReturn();
    }
}

// Makes one frame's step: the position moves at a constant 5 units per second, while the rotation
// closes a share of the remaining angle and so slows towards the end. At a frame time of 0.02 that
// is 0.1 units and 4 percent. Needs mainCam, which Update checks.
void GarageManager::MoveCamera(Vector3 pos, Quaternion rot) {
    Transform* t = mainCam->transform();
    t->SetPosition(MoveTowards(t->position(), pos, 5.0f * Time::deltaTime));
    t->SetRotation(Slerp(t->rotation(), rot, 2.0f * Time::deltaTime));
}

void GarageManager::Update() {
    if (!mainCam) return;
    // The camera flags live only while the garage shows (its tab buttons with it): leaving it
    // puts the camera back home at once, so the menu behind is not seen from the wheels.
    if ((changeAngle || resetAngle) && PaintBtn && !PaintBtn->activeInHierarchy()) {
        changeAngle = resetAngle = false;
        // Cancels the pending timer, which could otherwise fire during a later visit and cut that
        // camera move short.
        CancelInvoke(&GarageManager::CamResetDone);
        mainCam->transform()->SetPosition(lastCamPos);
        mainCam->transform()->SetRotation(lastRotPos);
        return;
    }
    if (changeAngle && RimCamAngle)
        MoveCamera(RimCamAngle->transform().position(), RimCamAngle->transform().rotation());
    if (resetAngle) MoveCamera(lastCamPos, lastRotPos);
}

// ---------------------------------------------------------------- upgrades

void GarageManager::OperUpgradePanel(const std::string& s) {
    Click();
    GameObject* open = s == "Engine"        ? EngineUpgradePanel.get()
                       : s == "Handling"    ? HandlingUpgradePanel.get()
                       : s == "Brakes"      ? BrakeUpgradePanel.get()
                       : s == "Accerlation" ? AccerlationUpgradePanel.get()
                                            : nullptr;
    // An unknown name leaves the open panel as it is; a known one shows its panel and hides the
    // other three.
    if (open)
        for (GameObject* p : {EngineUpgradePanel.get(), HandlingUpgradePanel.get(), BrakeUpgradePanel.get(),
                              AccerlationUpgradePanel.get()})
            Show(p, p == open);
    // Remembered for Upgrade without arguments, which buys whatever type was opened last.
    currentUpgradeType = s;
}

// One button with two uses: the first press opens the upgrade tab on "Engine", and a press while
// the side bar is showing buys a step of the current type.
void GarageManager::Upgrade() {
    if (UpgradationSideBar && UpgradationSideBar->activeSelf()) {
        Upgrade(currentUpgradeType);
        return;
    }
    ChangeOptionsUi("Upgrades");
    OperUpgradePanel("Engine");
}

void GarageManager::Upgrade(const std::string& type) {
    if (!CurrentOwned()) return;
    // Picks the stat to raise as a pointer to member, so the price check and the charge are
    // written once for all four types.
    float BusDataS::*value = type == "Engine"        ? &BusDataS::engine
                             : type == "Handling"    ? &BusDataS::handling
                             : type == "Brakes"      ? &BusDataS::brakes
                             : type == "Accerlation" ? &BusDataS::accerlation
                                                     : nullptr;
    // An unknown type ends here, before any coins are taken.
    if (!value) return;
    if (SaveData::Instance->UserCoins < kUpgradePrice) {
        NotEnoughCoins();
        return;
    }
    // Raised before the charge so that the save inside DetuctCurrencey includes it; the reload
    // would otherwise bring back the old level.
    Record(currentBus).*value += kUpgradeStep;
    MainMenuManager::DetuctCurrencey(kUpgradePrice);  // saves the new level with the coins
    CheckUpgradeValues();
}

// Redraws the four stats from the reloaded save. The same fraction feeds both bars and the text,
// so 0.35 sets each fill to 0.35 and reads "35%".
void GarageManager::CheckUpgradeValues() {
    SaveLoadManager::LoadGame();
    if (currentBus < 0 || currentBus >= int(SaveData::Instance->busDatas.size())) return;
    const BusDataS& r = Record(currentBus);
    SetFill(EngineSpecValue, r.engine);
    SetFill(EngineVaue, r.engine);
    SetFill(BrakeSpecValue, r.brakes);
    SetFill(BrakeValue, r.brakes);
    SetFill(HandlingSpecValue, r.handling);
    SetFill(HandlingValue, r.handling);
    SetFill(AccerlationSpecValue, r.accerlation);
    SetFill(Accerlationvalue, r.accerlation);
    SetPercent(EnginePer, r.engine);
    SetPercent(BrakePer, r.brakes);
    SetPercent(HandlingPer, r.handling);
    SetPercent(AccerlationPer, r.accerlation);
}

void GarageManager::PurchaseBusItems(const std::string& s) {
    // Amenities are not sold yet: the names are recognised and nothing changes.
    if (s == "Wifi" || s == "Seats" || s == "Meal " || s == "screens") return;
}

}  // namespace busway
