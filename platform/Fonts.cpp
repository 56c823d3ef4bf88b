// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#include "Fonts.h"

#include <QString>

#include <fontconfig/fontconfig.h>

#include <dirent.h>

#include <memory>
#include <string>
#include <vector>

namespace Fonts {

namespace {

// The old faces and their metric-compatible stand-ins from fonts-liberation2.
struct FaceName {
    const char* old;
    const char* free;
    // How the names of the free face's files begin in fonts-liberation2.
    const char* files;
};
constexpr FaceName FaceNames[] = {
    {"MS Sans Serif", "Liberation Sans", "LiberationSans-"},
    {"Times New Roman", "Liberation Serif", "LiberationSerif-"},
};

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// Whether every stand-in face is there, as Pin found it.
bool EveryFaceFound = false;
// Whether some face can write the game's texts, as Pin found it.
bool CyrillicFound = true;
// Whether the configuration lists any font, and whether fonts-liberation2's
// files are there, as Pin found them.
bool AnyFontFound = true;
bool PackageFound = false;

// Whether the configuration lists a face with every letter of the Russian
// alphabet.
bool AnyCyrillicFace(FcConfig* config)
{
    FcCharSet* letters = FcCharSetCreate();
    for (FcChar32 letter = 0x0410; letter <= 0x044F; ++letter)
        FcCharSetAddChar(letters, letter);
    FcCharSetAddChar(letters, 0x0401); // Ё
    FcCharSetAddChar(letters, 0x0451); // ё
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, letters);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    const bool found = set && set->nfont > 0;
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(letters);
    return found;
}

// Notes whether fontconfig lists at least one file under each stand-in's
// family name.
void FindFreeFaces(FcConfig* config)
{
    EveryFaceFound = true;
    for (const auto& names : FaceNames) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(names.free));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* set = FcFontList(config, pattern, objects);
        EveryFaceFound = EveryFaceFound && set && set->nfont > 0;
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
}

std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// A file of a free face in fonts-liberation2's folder.
struct PinnedFile {
    std::string path;
    const char* family;
};

// fonts-liberation2's files of the free faces, as they lie in its folder;
// none without it.
std::vector<PinnedFile> PinnedFiles()
{
    std::vector<PinnedFile> files;
    if (DIR* folder = opendir(PinnedFolder)) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            for (const auto& names : FaceNames) {
                if (name.starts_with(names.files))
                    files.push_back({PinnedFolder + name, names.free});
            }
        }
        closedir(folder);
    }
    return files;
}

// Tells a configuration not yet built to list the free faces' names from
// the given files only.
bool KeepFacesTo(FcConfig* config, const std::vector<PinnedFile>& files)
{
    // fontconfig tries every rule on every font it lists, so there is one
    // rule per file of the free faces and no more. Each names the file's
    // family too, which fontconfig compares first: a font of another family
    // fails at its first letters, where the long paths of the font folders
    // would be compared letter by letter.
    std::string rules = "<?xml version=\"1.0\"?><fontconfig><selectfont><acceptfont>";
    for (const PinnedFile& file : files) {
        rules += "<pattern><patelt name=\"family\"><string>" + std::string(file.family)
            + "</string></patelt><patelt name=\"file\"><string>" + XmlEscaped(file.path)
            + "</string></patelt></pattern>";
    }
    rules += "</acceptfont><rejectfont>";
    for (const auto& names : FaceNames)
        rules += "<pattern><patelt name=\"family\"><string>" + std::string(names.free) + "</string></patelt></pattern>";
    rules += "</rejectfont></selectfont></fontconfig>";
    // The rules hold for every font the configuration lists, whichever of its
    // files (the machine's, or the one FONTCONFIG_FILE names) lists it.
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue);
}

} // namespace

void Pin()
{
    static bool pinned = false;
    if (pinned)
        return;
    pinned = true;

    // The configuration the toolkit would load, with fonts-liberation2's
    // files, where they are, the only ones for the free faces' names: they
    // are told before the fonts are listed, so that the list is made once.
    Config current(FcInitLoadConfig());
    const std::vector<PinnedFile> pinnedFiles = PinnedFiles();
    PackageFound = !pinnedFiles.empty();
    const bool keeping = current && !pinnedFiles.empty() && KeepFacesTo(current.get(), pinnedFiles);
    if (!current || !FcConfigBuildFonts(current.get())) {
        CyrillicFound = false;
        return;
    }
    FindFreeFaces(current.get());
    if (keeping && !EveryFaceFound) {
        // The configuration does not look in fonts-liberation2's folder: any
        // copy of the faces is better than the wider fallback, so it is
        // taken as it is.
        current.reset(FcInitLoadConfigAndFonts());
        if (!current) {
            CyrillicFound = false;
            return;
        }
        FindFreeFaces(current.get());
    }
    // The free faces write Russian; without them, some other face must.
    CyrillicFound = EveryFaceFound || AnyCyrillicFace(current.get());
    const FcFontSet* all = FcConfigGetFonts(current.get(), FcSetSystem);
    AnyFontFound = all && all->nfont > 0;
    FcConfigSetCurrent(current.get());
}

QString Family(const String& name)
{
    for (const auto& names : FaceNames) {
        if (name == names.old)
            return QLatin1String(names.free);
    }
    return QString::fromStdString(name);
}

bool Installed()
{
    return EveryFaceFound;
}

bool HasCyrillic()
{
    return CyrillicFound;
}

bool AnyConfigured()
{
    return AnyFontFound;
}

bool PackageInstalled()
{
    return PackageFound;
}

} // namespace Fonts
