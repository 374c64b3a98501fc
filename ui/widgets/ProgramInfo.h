#pragma once

inline constexpr char16_t kApplicationTitle[] = u"Lettrax";
inline constexpr char16_t kMainCaption[] = u"Veltrop Lettrax und G-Code 3.5";
inline constexpr char kProgramVersion[] = "3.5";
// The maker's web page, opened by the web button of the main window.
inline constexpr char kWebAddress[] = "https://www.veltrop.de";
