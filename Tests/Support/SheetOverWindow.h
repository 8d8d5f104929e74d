#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "Support/GtkLoop.h"

namespace lumvane::testing {

// A sheet of type `Sheet` shown over a window of its own, with the answers it gives counted.
template <typename Sheet, typename Answer>
class SheetOverWindow : public ::testing::Test {
protected:
    void TearDown() override { close(); }

    // A window of the width, shown, for the sheet to cover.
    void cover(int width) {
        covered_ = new Gtk::Window();
        covered_->set_default_size(width, 400);
        covered_->present();
        ASSERT_TRUE(spinUntil([&] { return covered_->get_width() == width; }));
    }

    // What the sheet's completion is given to count its answers.
    auto answering() {
        return [this](std::optional<Answer> answer) {
            ++answered_;
            answer_ = std::move(answer);
        };
    }

    // Drops the sheet, awaits its answer and the covered window goes.
    void close() {
        if (covered_ == nullptr)
            return;
        sheet_.reset();
        EXPECT_TRUE(spinUntil([&] { return answered_ > 0; }, std::chrono::seconds(2)));
        delete covered_;
        covered_ = nullptr;
        answered_ = 0;
    }

    Gtk::Window* covered_ = nullptr;
    std::shared_ptr<Sheet> sheet_;
    int answered_ = 0;
    std::optional<Answer> answer_;
};

} // namespace lumvane::testing
