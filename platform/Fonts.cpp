// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The fonts the game draws with: the Liberation 2 faces found and pinned for
// the design's faces.

#include "Fonts.h"

#include <QString>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Fonts {

namespace {

// The old faces and their metric-compatible stand-ins.
struct FaceName {
    const char* old;
    const char* free;
};
constexpr FaceName FaceNames[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
};

// The first version of the free faces with the old faces' metrics, as
// fontconfig tells a font's version: its header's revision, 16.16 fixed point.
constexpr int FirstVersion = 2 << 16;

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// Whether every stand-in face is there, as Pin found it.
bool EveryFaceFound = false;
// Whether some face can write the game's texts, as Pin found it.
bool CyrillicFound = true;
// Whether the configuration lists any font, as Pin found it.
bool AnyFontFound = true;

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

// A file that the configuration lists under a free face's name.
struct FreeFile {
    std::string path;
    const char* family;
};

// What the configuration lists under the free faces' names: the files of
// the free faces as the game wants them, whether there is one for every
// face, and the files of older versions.
struct FreeFaces {
    std::vector<FreeFile> files;
    bool every = true;
    std::vector<FreeFile> older;
};

FreeFaces ListFreeFaces(FcConfig* config)
{
    FreeFaces found;
    for (const auto& names : FaceNames) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(names.free));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FONTVERSION, nullptr);
        FcFontSet* set = FcFontList(config, pattern, objects);
        bool any = false;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int version = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_FONTVERSION, 0, &version);
            if (version >= FirstVersion) {
                found.files.push_back({reinterpret_cast<const char*>(file), names.free});
                any = true;
            } else {
                found.older.push_back({reinterpret_cast<const char*>(file), names.free});
            }
        }
        found.every = found.every && any;
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    return found;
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

// Tells a configuration to leave the given files out of its next listing.
bool LeaveOut(FcConfig* config, const std::vector<FreeFile>& files)
{
    // fontconfig tries every rule on every font it lists, so there is one
    // rule per older file and no more. Each names the file's family too,
    // which fontconfig compares first: a font of another family fails at its
    // first letters, where the long paths of the font folders would be
    // compared letter by letter. Only files are left out, so whatever the
    // machine's own rules leave out stays out.
    std::string rules = "<?xml version=\"1.0\"?><fontconfig><selectfont><rejectfont>";
    for (const FreeFile& file : files) {
        rules += "<pattern><patelt name=\"family\"><string>" + std::string(file.family)
            + "</string></patelt><patelt name=\"file\"><string>" + XmlEscaped(file.path)
            + "</string></patelt></pattern>";
    }
    rules += "</rejectfont></selectfont></fontconfig>";
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue);
}

} // namespace

void Pin()
{
    static bool pinned = false;
    if (pinned)
        return;
    pinned = true;

    // The configuration the toolkit would load, asked which files answer to
    // the free faces' names.
    Config current(FcInitLoadConfigAndFonts());
    if (!current) {
        CyrillicFound = false;
        return;
    }
    FreeFaces found = ListFreeFaces(current.get());
    if (found.every && !found.older.empty()) {
        // Older copies too: they are left out of this configuration and its
        // fonts listed again from the folders' caches; the configuration
        // itself is read once. fontconfig leaves open what rules added after
        // a listing do, so the new list is checked: should it not be as
        // wanted, the configuration is read once more, the rules given
        // before its fonts are listed.
        const bool listedAgain = LeaveOut(current.get(), found.older) && FcConfigBuildFonts(current.get());
        const FreeFaces kept = listedAgain ? ListFreeFaces(current.get()) : FreeFaces{};
        if (listedAgain && kept.every && kept.older.empty()) {
            found = kept;
        } else if (Config fresh{FcInitLoadConfig()};
                   fresh && LeaveOut(fresh.get(), found.older) && FcConfigBuildFonts(fresh.get())) {
            current = std::move(fresh);
            found = ListFreeFaces(current.get());
        }
    }
    EveryFaceFound = found.every;
    // Without the free faces any copy of their names is better than the
    // wider fallback, so the configuration is taken as it is; and some face
    // must write Russian.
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

String MachineFolder()
{
    const char* file = std::getenv("FONTCONFIG_FILE");
    if (!file || !*file)
        return {};
    // The machine's own configuration, by its name in fontconfig's folder.
    Config machine(FcConfigCreate());
    if (!machine || !FcConfigParseAndLoad(machine.get(), reinterpret_cast<const FcChar8*>("fonts.conf"), FcFalse)
        || !FcConfigBuildFonts(machine.get()))
        return {};
    const FreeFaces found = ListFreeFaces(machine.get());
    if (!found.every)
        return {};
    const std::string& path = found.files.front().path;
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace Fonts
