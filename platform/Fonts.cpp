#include "Fonts.h"

#include <QString>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

namespace Fonts {

namespace {

// The old faces and their metric-compatible stand-ins from fonts-liberation2.
struct FaceName {
    const char* old;
    const char* free;
};
constexpr FaceName FaceNames[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
};

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// Whether every stand-in face is there, as Pin found it.
bool EveryFaceFound = false;
// Whether some face can write the game's texts, as Pin found it.
bool CyrillicFound = true;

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

// The files that fontconfig lists under the stand-ins' family names; notes
// whether each name has at least one.
std::vector<std::string> FilesOfFreeFaces(FcConfig* config)
{
    std::vector<std::string> files;
    EveryFaceFound = true;
    for (const auto& names : FaceNames) {
        const std::size_t before = files.size();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(names.free));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    files.emplace_back(reinterpret_cast<const char*>(file));
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        EveryFaceFound = EveryFaceFound && files.size() > before;
    }
    return files;
}

bool IsPinned(const std::string& file)
{
    return file.rfind(PinnedFolder, 0) == 0;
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

// Refuses every listed file in a configuration already loaded, and lists its
// fonts again without them: cheaper than loading the configuration anew,
// since its files are read and parsed only once.
bool Refuse(FcConfig* config, const std::vector<std::string>& refused)
{
    std::string rules = "<?xml version=\"1.0\"?><fontconfig><selectfont><rejectfont>";
    for (const std::string& file : refused)
        rules += "<glob>" + XmlEscaped(file) + "</glob>";
    rules += "</rejectfont></selectfont></fontconfig>";
    // The refusals hold for every font the configuration lists, whichever of
    // its files (the machine's, or the one FONTCONFIG_FILE names) lists it.
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue)
        && FcConfigBuildFonts(config);
}

} // namespace

void Pin()
{
    static bool pinned = false;
    if (pinned)
        return;
    pinned = true;

    // A first look with the configuration as it is: which files answer to
    // the stand-ins' names, and whether fonts-liberation2 is among them.
    const Config current(FcInitLoadConfigAndFonts());
    if (!current) {
        CyrillicFound = false;
        return;
    }
    CyrillicFound = AnyCyrillicFace(current.get());
    std::vector<std::string> strays;
    bool hasPinned = false;
    for (const std::string& file : FilesOfFreeFaces(current.get())) {
        if (IsPinned(file))
            hasPinned = true;
        else
            strays.push_back(file);
    }
    // Without fonts-liberation2 any copy of the faces is better than the
    // wider fallback. Either way the configuration just loaded is the one
    // the toolkit would load, and it is kept for it, with the strays refused
    // where fonts-liberation2 is there.
    if (hasPinned && !strays.empty() && !Refuse(current.get(), strays)) {
        // Half refused is no state to keep: the toolkit loads its own.
        return;
    }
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

} // namespace Fonts
