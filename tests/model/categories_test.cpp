/*
 * Checks the helpers of the category enum: text keys and the way back from them, the expansion of
 * an ALL request, the category lists behind the two tabs, and the network driver names. Keys,
 * indexes and list order are compared with fixed values, so renaming or moving a category shows up
 * here.
 */
#include "model/categories.h"

#include <gtest/gtest.h>

namespace quelbo {
namespace {

using T = InfoCategory;

TEST(Categories, KeysAreValueNamesUnchanged) {
    EXPECT_EQ(categoryKey(T::DiskController), "DiskController");
    EXPECT_EQ(categoryKey(T::OperatingSystem), "OperatingSystem");
    EXPECT_EQ(categoryKey(T::SecureBoot), "SecureBoot");
    EXPECT_EQ(categoryText(T::CPU), "WindowsSystemInfoType.CPU");
    for (std::size_t i = 0; i < kCategoryCount; ++i) {
        const auto type = static_cast<T>(i);
        EXPECT_EQ(categoryFromKey(categoryKey(type)), type) << i;
    }
    // Lookup is case-sensitive, and a key that fits no category yields no value.
    EXPECT_FALSE(categoryFromKey("cpu").has_value());
}

TEST(Categories, AllExpandsToTheOther21InIndexOrderWhateverElseWasAsked) {
    for (const auto& requested : {std::vector<T>{T::ALL}, std::vector<T>{T::CPU, T::ALL}}) {
        const auto expanded = expandCategories(requested);
        ASSERT_EQ(expanded.size(), 21u);
        EXPECT_EQ(expanded.front(), T::BIOS);
        EXPECT_EQ(expanded.back(), T::CSM);
        for (std::size_t i = 0; i < expanded.size(); ++i) {
            // ALL itself sits at index 0 and is left out, so position 0 holds category 1 and
            // position 20 holds category 21.
            EXPECT_EQ(categoryIndex(expanded[i]), i + 1);
        }
    }
    const std::vector<T> plain = {T::GPU, T::CPU};
    EXPECT_EQ(expandCategories(plain), plain);
}

TEST(Categories, TabListsInTheirOrder) {
    EXPECT_EQ(overviewCategories(),
              (std::vector<T>{T::CPU, T::Motherboard, T::Memory, T::Disk, T::Audio, T::GPU,
                              T::Network, T::OperatingSystem, T::AHCI, T::SecureBoot, T::CSM}));
    EXPECT_EQ(detailCategories().size(), 15u);
    EXPECT_EQ(detailCategories()[8], T::Monitor);
    EXPECT_EQ(detailCategories()[12], T::HPET);
    // Comparing addresses shows that the snapshot key selects the very same list object, not an
    // equal copy.
    EXPECT_EQ(&tabCategories(kOverviewSnapshotKey), &overviewCategories());
    EXPECT_EQ(&tabCategories(kDetailSnapshotKey), &detailCategories());
}

TEST(Categories, NetworkDriverNames) {
    EXPECT_EQ(networkDriverName(NetworkDriver::None), "nil");
    EXPECT_EQ(networkDriverName(NetworkDriver::IntelLucy), "IntelLucy");
    EXPECT_EQ(networkDriverText(NetworkDriver::LucyRTL8125Ethernet),
              "NetWorkType.LucyRTL8125Ethernet");
}

} // namespace
} // namespace quelbo
