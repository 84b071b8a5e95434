#pragma once
// Texts of the about box.
namespace msg {

inline constexpr const char *ActAbout = "About Tavlen...";
inline constexpr const char *ActAboutHint = "About Tavlen";
inline constexpr const char *ActLicence = "Licence...";
inline constexpr const char *ActLicenceHint = "Licence of Tavlen";
inline constexpr const char *AboutCaption = "About Tavlen";
inline constexpr const char *AboutTitle = "Tavlen 4.7";
inline constexpr const char *AboutBasedOn = "Based on Morvik technology.";
inline constexpr const char *AboutRights = "Copyright \u00a9 the Tavlen authors. All rights reserved.";
inline constexpr const char *AboutPageMain = "Main informations";
inline constexpr const char *AboutPageLicence = "Licence";
inline constexpr const char *AboutPageCredits = "Credits";
inline constexpr const char *AboutPageActual = "Actual informations";
inline constexpr const char *AboutPageThanks = "Thanks";
inline constexpr const char *AboutFileVersion = "File version:";
inline constexpr const char *AboutCompiled = "Last compilation date and time:";
inline constexpr const char *AboutSystemRunning = "System running since:";
inline constexpr const char *AboutTavlenRunning = "Tavlen has been running since:";
inline constexpr const char *AboutLoggedUser = "Logged user:";
inline constexpr const char *AboutNoUser = "[no user]";
inline constexpr const char *AboutHomePage = "Home page";
inline constexpr const char *AboutMail = "E-mail";
inline constexpr const char *AboutLicenceLink = "Licence";
inline constexpr const char *AboutBack = "<< Back";
inline constexpr const char *AboutOK = "OK";
inline constexpr const char *AboutNoBrowser = "Cannot run your default web browser.";
inline constexpr const char *AboutNoMailClient = "Cannot run your default mail client.";
inline constexpr const char *AboutLicenceText =
    "Tavlen is free software: you may use, copy and distribute it under the terms of its licence, "
    "which comes with the program. It is distributed WITHOUT ANY WARRANTY.";
inline constexpr const char *AboutCreditsText =
    "Tavlen is built on Qt, QScintilla, libxml2, QtKeychain and GoogleTest. Thanks to their authors.";
inline constexpr const char *AboutActualText =
    "Two mailing lists keep you informed: tavlen-announce for new releases and tavlen-users for questions. "
    "Their archives are on the home page.";
inline constexpr const char *AboutThanksText = "Thanks to everyone who reported faults, tested and translated.";
inline constexpr const char *AboutRateLink = "Rate Tavlen";

} // namespace msg
