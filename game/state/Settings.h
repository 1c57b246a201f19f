#pragma once

/// The keys of the persistent settings in the engine's settings store.
namespace settings {
/// bool: the first-run defaults have been written.
inline constexpr char kIsExist[] = "isExist";
/// bool: the music switch (written at the first run only).
inline constexpr char kIsNeedMusic[] = "isNeedMusic";
/// bool: the sound-effect switch.
inline constexpr char kIsNeedSound[] = "isNeedSound";
/// int: the level reached in mode 1, 2 and 3.
inline constexpr char kMode1LevelNum[] = "Mode1_Level_Num";
inline constexpr char kMode2LevelNum[] = "Mode2_Level_Num";
inline constexpr char kMode3LevelNum[] = "Mode3_Level_Num";
}  // namespace settings

/// The start-up load, run once per launch by the start screen: on the first run (no
/// "isExist" in the store, or "isExist" false) writes the defaults (switches on, every mode
/// at level 1), "isExist" last, and flushes; then copies the switches and the levels reached
/// into the session state. A value of the wrong type is logged and read as its default.
void loadStartupSettings();
