// How the text tables are built and read: one set of tables per process, built on first use.
// The texts themselves are in AllLanguagesData.cpp.
#include "localization/AllLanguages.h"

#include <algorithm>

namespace {

// Plain ints and bools are constant-initialised, so these are valid even when a text is read
// from another file's static initialiser before this file's own dynamic initialisation.
int inviteRewardForBuild = 300;
bool tablesBuilt = false;

}  // namespace

#define KD_DEFINE_TEXT(name) const AllLanguages::Text AllLanguages::name{&AllLanguages::Tables::name};
KD_LANGUAGE_TEXTS(KD_DEFINE_TEXT)
#undef KD_DEFINE_TEXT
#define KD_DEFINE_TEXT_LIST(name) \
    const AllLanguages::TextList AllLanguages::name{&AllLanguages::Tables::name};
KD_LANGUAGE_TEXT_LISTS(KD_DEFINE_TEXT_LIST)
#undef KD_DEFINE_TEXT_LIST

const AllLanguages::Tables& AllLanguages::Storage() {
    static const Tables tables = [] {
        tablesBuilt = true;
        return BuildTables(inviteRewardForBuild);
    }();
    return tables;
}

void AllLanguages::Initialise(int coinBonusInvite) {
    if (!tablesBuilt) inviteRewardForBuild = coinBonusInvite;
    Storage();
}

int AllLanguages::IndexOfShort(std::string_view code) {
    const auto found = std::find(listLangShort.begin(), listLangShort.end(), code);
    return found == listLangShort.end() ? -1 : static_cast<int>(found - listLangShort.begin());
}

const AllLanguages::Entry& AllLanguages::Text::Columns() const {
    return Storage().*field;
}

const std::string& AllLanguages::Text::operator[](int lang) const {
    const Entry& columns = Columns();
    return lang >= 0 && lang < languageCount ? columns[static_cast<std::size_t>(lang)] : columns[0];
}

const std::vector<AllLanguages::Entry>& AllLanguages::TextList::Items() const {
    return Storage().*field;
}

const AllLanguages::Entry& AllLanguages::TextList::operator[](int item) const {
    static const Entry noCard{};
    const std::vector<Entry>& items = Items();
    return item >= 0 && static_cast<std::size_t>(item) < items.size() ? items[static_cast<std::size_t>(item)]
                                                                      : noCard;
}
