#pragma once
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A string drawn in its rect: size in reference units, nine alignments, wrapping, and an outline
// or a drop shadow.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40;
    Font::Style fontStyle = Font::Style::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: lines overflow the rect sideways
    float lineSpacing = 1.0f;
    struct Effect {
        bool enabled = false;
        Color color{0, 0, 0, 0.5f};
        Vector2 distance{2, -2};
    };
    Effect outline;
    Effect shadow;

    Text() { raycastTarget = false; }
    explicit Text(std::string s, float size = 40, TextAnchor a = TextAnchor::MiddleCenter) : text(std::move(s)), fontSize(size), alignment(a) {
        raycastTarget = false;
    }

    void Populate(UIMesh& out, const Rect& rect, float pixelsPerUnit) override;
    // Width of the widest line without wrapping, in reference units.
    float preferredWidth() const;

    struct Line {
        std::vector<unsigned> glyphs;
        float width;
    };
    // Lines as laid out in a rect this wide (reference units).
    std::vector<Line> Layout(float width, float pixelsPerUnit) const;
};

}  // namespace engine
