/*
 * Moves the switch's options between the struct and one section of the settings file. Reading
 * starts from a default-constructed object, takes a missing key from it, and passes the whole
 * result through Clamped() before the caller sees it. Writing stores the fields as they stand,
 * without clamping. Both directions spell out the same key names, so a key renamed in one must be
 * renamed in the other or the stored choice falls back to its default.
 */
#include "scheduler/SwitchOptions.h"

#include <algorithm>

#include "platform/IniFile.h"

namespace {

int Clamp(int value, SwitchOptions::Range range) {
    return std::clamp(value, range.low, range.high);
}

}  // namespace

SwitchOptions SwitchOptions::Read(const IniFile& ini, const QByteArray& section) {
    const SwitchOptions defaults;
    SwitchOptions read;
    read.warningSeconds = ini.ReadInteger(section, "Varovani", defaults.warningSeconds);
    read.postponeMinutes = ini.ReadInteger(section, "Odlozit", defaults.postponeMinutes);
    read.fadeSeconds = ini.ReadInteger(section, "Ztlumeni", defaults.fadeSeconds);
    // Flags are written as 1 or 0, but any number above zero reads as true; zero and negative
    // numbers read as false.
    read.finishTrack = ini.ReadInteger(section, "Dohrat", defaults.finishTrack ? 1 : 0) > 0;
    read.finishTrackMaxMinutes =
        ini.ReadInteger(section, "DohratMax", defaults.finishTrackMaxMinutes);
    read.activityPostpones =
        ini.ReadInteger(section, "Aktivita", defaults.activityPostpones ? 1 : 0) > 0;
    read.graceMinutes = ini.ReadInteger(section, "Prodleva", defaults.graceMinutes);
    read.resumeWhereStopped =
        ini.ReadInteger(section, "Pokracovat", defaults.resumeWhereStopped ? 1 : 0) > 0;
    return read.Clamped();
}

void SwitchOptions::Write(IniFile& ini, const QByteArray& section) const {
    ini.WriteInteger(section, "Varovani", warningSeconds);
    ini.WriteInteger(section, "Odlozit", postponeMinutes);
    ini.WriteInteger(section, "Ztlumeni", fadeSeconds);
    ini.WriteInteger(section, "Dohrat", finishTrack ? 1 : 0);
    ini.WriteInteger(section, "DohratMax", finishTrackMaxMinutes);
    ini.WriteInteger(section, "Aktivita", activityPostpones ? 1 : 0);
    ini.WriteInteger(section, "Prodleva", graceMinutes);
    ini.WriteInteger(section, "Pokracovat", resumeWhereStopped ? 1 : 0);
}

SwitchOptions SwitchOptions::Clamped() const {
    SwitchOptions clamped = *this;
    // Only the numbers have ranges: a warning of 900 s becomes 600, a postponement of 0 min
    // becomes 1. Flags are copied unchanged.
    clamped.warningSeconds = Clamp(warningSeconds, kWarning);
    clamped.postponeMinutes = Clamp(postponeMinutes, kPostpone);
    clamped.fadeSeconds = Clamp(fadeSeconds, kFade);
    clamped.finishTrackMaxMinutes = Clamp(finishTrackMaxMinutes, kFinishMax);
    clamped.graceMinutes = Clamp(graceMinutes, kGrace);
    return clamped;
}
