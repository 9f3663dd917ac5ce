/*
 * Holds the state of one bus as a plain value that can be copied, compared and saved. A default
 * bus is locked, with nothing bought and all levels at zero, and the save reader starts from such
 * a bus, so these defaults also fill in for keys a save lacks.
 */
#pragma once
#include <utility>
#include <vector>

namespace busway {

// The garage's record of one bus: what is fitted, what is bought, and the upgrade levels (0 to 1).
class BusDataS {
public:
    int PaintId = 0;
    int RimsId = 0;
    int wrapsId = 0;
    bool wrapsActive = false;
    // These lists start empty, so check the size before using an id as an index.
    std::vector<bool> unlockedRims;
    std::vector<bool> unlockedpaints;
    std::vector<bool> unlockedWraps;
    bool wifi = false;
    bool screens = false;
    bool meals = false;
    bool seats = false;
    bool unlocked = false;
    float engine = 0.0f;
    float brakes = 0.0f;
    float accerlation = 0.0f;
    float handling = 0.0f;

    BusDataS() = default;
    // Neighbouring arguments share types, four bools and then four floats near the end, so the
    // compiler will not notice two that are swapped.
    BusDataS(int paint, int rims, int wrap, bool wrapShown, std::vector<bool> rimsUnlocked,
             std::vector<bool> paintsUnlocked, std::vector<bool> wrapsUnlocked, bool hasWifi,
             bool hasScreens, bool hasMeals, bool hasSeats, bool owned, float engineLevel,
             float brakesLevel, float accerlationLevel, float handlingLevel)
        : PaintId(paint),
          RimsId(rims),
          wrapsId(wrap),
          wrapsActive(wrapShown),
          unlockedRims(std::move(rimsUnlocked)),
          unlockedpaints(std::move(paintsUnlocked)),
          unlockedWraps(std::move(wrapsUnlocked)),
          wifi(hasWifi),
          screens(hasScreens),
          meals(hasMeals),
          seats(hasSeats),
          unlocked(owned),
          engine(engineLevel),
          brakes(brakesLevel),
          accerlation(accerlationLevel),
          handling(handlingLevel) {}

    // Compares every member, floats exactly, so a new field is included automatically.
    bool operator==(const BusDataS&) const = default;
};

}  // namespace busway
