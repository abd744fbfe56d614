/*
 * Base fixture and helpers for interface tests: it replaces the pointer with a scripted one and
 * builds canvases and elements in single calls. Builders funnel into one another, MakeImage
 * through MakeBox to MakeRect, so anchors, pivot, position and size are set in one place.
 * PointerFrame changes the shared pointer sample and then steps a frame, in which the input
 * service can read it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

// A 1080 x 1920 screen with a scripted pointer, and builders for canvases and elements.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lambda captures the fixture and reads the member each time it is called, so
        // assigning to pointer is enough to change the input. It is valid only while the fixture
        // lives.
        engine::InputService::Current().SetScriptedSource([this] { return pointer; });
    }

    // Makes a root object, since no parent is passed. A reference resolution other than the
    // screen's size brings the scaler into play; pass the screen's size to keep units and pixels
    // equal.
    engine::Canvas* MakeCanvas(const std::string& name, engine::Vector2 reference = {1080, 1920},
                               int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        go->AddComponent<engine::CanvasScaler>()->referenceResolution = reference;
        return canvas;
    }

    // The parent can be any component, because only its transform is used. With equal anchors the
    // size delta is the element's size; with spread anchors it is added to the span between them,
    // so {0, 0} fills that span.
    static engine::RectTransform* MakeRect(const std::string& name, engine::Component& parent,
                                           engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                           engine::Vector2 pivot, engine::Vector2 position,
                                           engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, &parent.transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }
    // A centred element of the given size at a position.
    static engine::RectTransform* MakeBox(const std::string& name, engine::Component& parent,
                                          engine::Vector2 position, engine::Vector2 size) {
        return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }
    static engine::Image* MakeImage(const std::string& name, engine::Component& parent,
                                    engine::Vector2 position, engine::Vector2 size) {
        return MakeBox(name, parent, position, size)->gameObject().AddComponent<engine::Image>();
    }

    // Holds the pointer state for the next frame and runs it.
    void PointerFrame(engine::Vector2 position, bool held) {
        // The sample stays in place after the call, so later calls to Frames still see the same
        // position and button state until it is changed.
        pointer = {position, held};
        Frames(1);
    }

    engine::PointerSample pointer;
};

// Compares each component within 0.001, as layout arithmetic in floats rarely lands on exact
// values.
inline void ExpectRect(const engine::Rect& actual, const engine::Rect& expected,
                       const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}
