#pragma once

// When the switch acts: the items of "Provést akci:" in their order.
enum class SwitchMode : unsigned {
    AtTime,          // at the time of day on the upper clock
    AfterCountdown,  // once the duration on the lower clock has run out
    AfterPlayList,   // once the play list has been played to its end
};

// The mode of the radio group's item index. The index is taken unsigned, as the switch compares
// it: no item chosen (-1, which the settings file may also give) ranks above every mode and is
// none of them.
constexpr SwitchMode SwitchModeOf(int itemIndex) {
    return static_cast<SwitchMode>(static_cast<unsigned>(itemIndex));
}
