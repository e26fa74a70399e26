/*
 * Draws a half-see-through black band across the screen, then writes the failure reason and the
 * Esc hint in white on top of it.
 */
#include "shell/failure_notice.h"

#include "platform/kit.h"

namespace {

constexpr int32_t kBandTop = 195;
constexpr int32_t kBandBottom = 285;
constexpr int32_t kTextLeft = 200;
constexpr int32_t kReasonY = 210;
constexpr int32_t kHintY = 250;
// Blend strength of the band; the match screen shades its fields with 128, so this band is darker.
constexpr int32_t kBandShade = 192;

constexpr Colour kBlack = makeColour(0, 0, 0);
constexpr Colour kWhite = makeColour(255, 255, 255);
constexpr std::string_view kHowToLeave = "Escで戻る";

}  // namespace

void drawFailureNotice(std::string_view reason) {
  kit().setBlend(BlendMode::Alpha, kBandShade);
  kit().fillBox(0, kBandTop, kScreenWidth, kBandBottom, kBlack);
  // Blending is turned off before the text, so the text and anything drawn later in the frame are
  // not blended.
  kit().setBlend(BlendMode::None, 0);
  kit().drawText(kTextLeft, kReasonY, kWhite, reason);
  kit().drawText(kTextLeft, kHintY, kWhite, kHowToLeave);
}
