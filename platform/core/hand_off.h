#pragma once
// What the program leaves in its temp folder for the updater, and what the
// updater reads there: one INI whose section names the new-version file (a
// bare name in that folder) and the program file it replaces.
namespace handoff {

inline constexpr char kIniName[] = "wbttoolsupdate.ini";
inline constexpr char kSection[] = "update";
inline constexpr char kFileNameKey[] = "FileName";
inline constexpr char kTargetNameKey[] = "TargetName";

}  // namespace handoff
