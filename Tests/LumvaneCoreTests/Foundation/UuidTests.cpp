#include "LumvaneCore/Foundation/Uuid.h"

#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using lumvane::Uuid;

TEST(UuidTests, RandomIdentifiersAreVersionFourAndDistinct) {
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Uuid uuid = Uuid::random();
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] >> 6, 2);
        EXPECT_TRUE(seen.insert(uuid).second);
    }
}

TEST(UuidTests, StoresUpperCaseShowsLowerCaseAndParsesEither) {
    const auto uuid = Uuid::parse("0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0");
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->uuidString(), "0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0");
    EXPECT_EQ(uuid->shownText(), "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0");
    EXPECT_EQ(Uuid::parse(uuid->uuidString()), uuid);
    const Uuid fresh = Uuid::random();
    EXPECT_EQ(Uuid::parse(fresh.shownText()), fresh);
}

TEST(UuidTests, RefusesAnythingButTheStandardText) {
    const char* refused[] = {
        "",
        "0f1e2d3c4b5a49688776a5b4c3d2e1f0",
        "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f",
        "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f00",
        "0f1e2d3c-4b5a-4968-8776_a5b4c3d2e1f0",
        "0g1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0",
        "{0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0}",
        " 0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Uuid::parse(text));
    }
}

TEST(UuidTests, JsonCarriesTheUpperCaseTextAndRejectsOtherValues) {
    const Uuid uuid = Uuid::random();
    const nlohmann::json json = uuid;
    EXPECT_EQ(json, uuid.uuidString());
    EXPECT_EQ(json.get<Uuid>(), uuid);
    EXPECT_THROW(nlohmann::json("nope").get<Uuid>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json(42).get<Uuid>(), nlohmann::json::exception);
}
