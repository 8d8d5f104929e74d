#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

namespace lumvane::testing {

// Ids written into store files by hand, in the upper-case text the stores write.
inline const std::string storedIdA = "6F9619FF-8B86-D011-B42D-00CF4FC964FF";
inline const std::string storedIdB = "7F9619FF-8B86-D011-B42D-00CF4FC964FF";
inline const std::string storedIdC = "8F9619FF-8B86-D011-B42D-00CF4FC964FF";

// A temporary state folder for store tests: files put in as bytes, read back as bytes or JSON.
class StoreFolder {
public:
    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    nlohmann::json json(const std::string& name) const { return nlohmann::json::parse(contents(name)); }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            found.insert(entry.path().filename().string());
        return found;
    }

    // Opens a store on bytes that it must refuse: the file goes aside byte for byte, the store
    // needs writing, and its first write puts the defaults in place: `written` is their JSON, or
    // a check of the store and the JSON written. Removes both files.
    template <class Open, class Written>
    void expectSetAside(const std::string& name, const std::string& broken, const std::string& bytes, Open&& open,
                        const Written& written) const {
        SCOPED_TRACE(bytes);
        put(name, bytes);
        auto store = open(file(name).string());
        EXPECT_TRUE(store.needsWriting());
        EXPECT_EQ(names(), (std::set<std::string>{broken}));
        EXPECT_EQ(contents(broken), bytes);
        EXPECT_TRUE(store.writeIfNeeded());
        if constexpr (std::is_invocable_v<const Written&, const decltype(store)&, const nlohmann::json&>) {
            written(store, json(name));
        } else {
            EXPECT_EQ(json(name), nlohmann::json(written));
        }
        std::filesystem::remove(file(name));
        std::filesystem::remove(file(broken));
    }

private:
    TemporaryFolder folder_;
};

} // namespace lumvane::testing
