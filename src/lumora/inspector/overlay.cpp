/*
 * Draws the inspector's window with Dear ImGui from a component on a persistent scene object. The
 * public functions find or create that component and set its `visible` flag. In a GUI pass OnGUI
 * handles the key and, when the window is visible, defers Draw until after the game's controls.
 * Draw reads the inspector's model afresh each time and passes its slots and timeline through the
 * filters kept in the component, so the tables hold no state that could go stale.
 */
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/names.h>
#include <lumora/inspector/overlay.h>
#include <lumora/inspector/text_table.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/host.h>
#include <lumora/platform/gui/tool_window.h>

namespace lumora::inspector {
namespace {

constexpr int kFontSize = 18;
constexpr float kWidth = 640.0f;  // at first, at the right of the screen
constexpr AdFormat kFormats[] = {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner};

// Row backgrounds by state, dark enough for white text to read on each.
ImU32 StateColor(SlotState state) {
  switch (state) {
    case SlotState::Idle:
      return IM_COL32(70, 70, 78, 255);
    case SlotState::Loading:
      return IM_COL32(150, 105, 20, 255);
    case SlotState::Ready:
      return IM_COL32(30, 120, 55, 255);
    case SlotState::Showing:
      return IM_COL32(35, 85, 165, 255);
    case SlotState::Closed:
      return IM_COL32(85, 65, 120, 255);
    case SlotState::Failed:
      return IM_COL32(170, 40, 40, 255);
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // about a state without a colour.
  return IM_COL32(70, 70, 78, 255);
}

bool IsFailure(AdActivity activity) {
  return activity == AdActivity::LoadFailed || activity == AdActivity::ShowFailed ||
         activity == AdActivity::RequestFailed;
}

std::string Seconds(Millis at) {
  char text[32];
  // 1234 ms is written as "1.234 s".
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(at.count()) / 1000.0);
  return text;
}

void Cell(const std::string& text) {
  plexa::gui::WantGlyphs(text);
  ImGui::TableNextColumn();
  // Drawn unformatted, so a '%' in an SDK error is shown as it is and not read as a format.
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
}

class InspectorOverlay : public plexa::Component {
 public:
  bool HasGui() const override { return true; }

  bool visible = false;

 protected:
  void OnGUI() override {
    // A frame loop without a GUI host (plexa::Engine::Frame) draws nothing.
    if (!plexa::gui::InFrame()) return;
    // Checked before the return below, or the key could hide the window but never bring it back.
    if (plexa::gui::KeyPressed(plexa::gui::Key::F1)) visible = !visible;
    if (!visible) return;
    // The deferred draw keeps the component alive until it has run.
    auto self = std::static_pointer_cast<InspectorOverlay>(shared_from_this());
    plexa::gui::DrawOverControls([self] { self->Draw(); });
  }

 private:
  bool Wanted(AdFormat format, const std::string& unitId) const {
    // The sign is tested first because -1 must not index kFormats.
    if (format_ >= 0 && format != kFormats[format_]) return false;
    // Any part of the id matches, case included: "rew" lets "main_rew_1" through but not "Reward".
    return slot_.empty() || unitId.find(slot_) != std::string::npos;
  }

  void Draw() {
    const float width = plexa::gui::ScreenWidth();
    const float height = plexa::gui::ScreenHeight();
    // Leaves 10 pixels on each side of a narrow screen: at a width of 480, w is 460 and the window
    // starts at x = 10. At 1280, w is 640 and x is 630.
    const float w = std::min(kWidth, width - 20.0f);
    plexa::gui::ToolWindowOptions options;
    options.initial = {width - w - 10.0f, 10.0f, w, std::min(620.0f, height - 20.0f)};
    options.fontSize = kFontSize;
    if (plexa::gui::BeginToolWindow(kOverlayTitle, options)) DrawContent();
    // Called whatever BeginToolWindow returned, unlike EndTable below, which may only follow a
    // BeginTable that returned true.
    plexa::gui::EndToolWindow();
  }

  void DrawContent() {
    const AdInspector& inspector = AdInspector::Instance();
    const Model& model = inspector.Current();
    const Timeline& timeline = model.Events();
    ImGui::Text("%s road   session %s   %zu slots   %zu events (%zu dropped)",
                std::string(lumora::ToString(lumora::SelectedAdPlatform())).c_str(),
                Seconds(inspector.SessionTime()).c_str(), model.Slots().size(),
                timeline.Entries().size(), timeline.Dropped());

    // Each button writes its last argument into format_ when chosen, so the values must be -1 or
    // an index into kFormats.
    ImGui::RadioButton("all", &format_, -1);
    for (int i = 0; i < 3; ++i) {
      ImGui::SameLine();
      ImGui::RadioButton(std::string(ToString(kFormats[i])).c_str(), &format_, i);
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(std::max(80.0f, ImGui::GetContentRegionAvail().x));
    plexa::gui::WantGlyphs(slot_);
    // Edits slot_ in place, so the tables drawn below already use the new filter in this frame.
    ImGui::InputTextWithHint("##slot", "slot", &slot_);

    DrawSlots(model);
    ImGui::Spacing();
    ImGui::TextUnformatted("Timeline, newest first");
    DrawTimeline(timeline);
  }

  // The indices of the rows that the filters let through, in order; every
  // row when no filter is set (then the list stays empty and unused).
  template <class Rows, class Of>
  std::vector<std::size_t> WantedRows(const Rows& rows, Of of) const {
    std::vector<std::size_t> wanted;
    if (format_ < 0 && slot_.empty()) return wanted;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The pair holds a reference_wrapper to the id, which spares a string copy for each row in
      // each frame and converts to the const std::string& that Wanted takes. Binding the returned
      // pair to a const reference keeps it alive for the loop's body.
      const auto& [format, unitId] = of(rows[i]);
      if (Wanted(format, unitId)) wanted.push_back(i);
    }
    return wanted;
  }
  // Tells the two meanings of an empty `wanted` list apart: no filter set, so rows are taken
  // directly, or a filter that nothing matches, so no row is drawn.
  bool Filtered() const { return format_ >= 0 || !slot_.empty(); }

  // Calls draw(i) for the rows of `count` that the table's scroll position
  // shows (ImGui's clipper): a frame costs the visible rows, not all of them.
  template <class Draw>
  static void DrawVisibleRows(std::size_t count, Draw draw) {
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(count));
    // Step can give several ranges in one frame, the first of them to measure a row's height, so
    // `draw` must depend on nothing but the index it gets.
    while (clipper.Step()) {
      for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row)
        draw(static_cast<std::size_t>(row));
    }
  }

  void DrawSlots(const Model& model) {
    const std::vector<std::string> header = SlotTableHeader();
    const int columns = static_cast<int>(header.size());
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit |
                                       ImGuiTableFlags_ScrollX | ImGuiTableFlags_ScrollY;
    // Up to eight rows and the header tall, the horizontal scroll bar below.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = ImGui::GetTextLineHeight() + 2.0f * style.CellPadding.y + 1.0f;
    // The added row is the header: 3 slots make 4 rows, 20 slots make 9 and the rest scroll.
    const auto rows = static_cast<float>(std::min<std::size_t>(model.Slots().size(), 8) + 1);
    const float tableHeight = rows * row + style.ScrollbarSize + 4.0f;
    if (!ImGui::BeginTable("slots", columns, kFlags, ImVec2(0.0f, tableHeight))) return;
    // Keeps the two left columns and the header in place while the rest scrolls; ImGui needs this
    // before the first row is submitted.
    ImGui::TableSetupScrollFreeze(2, 1);
    for (const std::string& title : header) ImGui::TableSetupColumn(title.c_str());
    ImGui::TableHeadersRow();
    // Pushed after the header row, which keeps the style's own text colour, and popped once the
    // rows are done.
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32_WHITE);
    const auto& slots = model.Slots();
    const auto wanted = WantedRows(slots, [](const Slot& slot) {
      return std::pair{slot.format, std::cref(slot.unitId)};
    });
    DrawVisibleRows(Filtered() ? wanted.size() : slots.size(), [&](std::size_t i) {
      const Slot& slot = slots[Filtered() ? wanted[i] : i];
      ImGui::TableNextRow();
      ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, StateColor(slot.state));
      // The column count came from SlotTableHeader, so SlotTableRow must give its cells in the
      // same number and order.
      for (const std::string& cell : SlotTableRow(slot)) Cell(cell);
    });
    ImGui::PopStyleColor();
    ImGui::EndTable();
  }

  void DrawTimeline(const Timeline& timeline) {
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg |
                                       ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollX |
                                       ImGuiTableFlags_ScrollY;
    // A zero size takes all the space left in the window, which is why this table comes last.
    if (!ImGui::BeginTable("timeline", 5, kFlags, ImVec2(0.0f, 0.0f))) return;
    ImGui::TableSetupScrollFreeze(0, 1);
    for (const char* title : {"time", "format", "slot", "event", "text"})
      ImGui::TableSetupColumn(title);
    ImGui::TableHeadersRow();
    const auto& entries = timeline.Entries();
    const auto wanted = WantedRows(entries, [](const TimelineEntry& entry) {
      return std::pair{entry.format, std::cref(entry.unitId)};
    });
    const std::size_t count = Filtered() ? wanted.size() : entries.size();
    // Newest first: row 0 is the last entry let through.
    DrawVisibleRows(count, [&](std::size_t row) {
      // With 5 entries, row 0 reads index 4 and row 4 reads index 0. With none, this is not
      // called, so the unsigned subtraction cannot wrap.
      const std::size_t newest = count - 1 - row;
      const TimelineEntry& entry = entries[Filtered() ? wanted[newest] : newest];
      ImGui::TableNextRow();
      if (IsFailure(entry.activity)) {
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, StateColor(SlotState::Failed));
      }
      Cell(Seconds(entry.at));
      Cell(std::string(ToString(entry.format)));
      Cell(entry.unitId);
      Cell(std::string(ToString(entry.activity)));
      Cell(entry.text);
    });
    ImGui::EndTable();
  }

  int format_ = -1;  // index into kFormats; -1: every format
  std::string slot_;
};

// Null when no object has the name, which ShowOverlay takes as first use and OverlayVisible as
// hidden.
std::shared_ptr<InspectorOverlay> Find() {
  const auto object = plexa::FindObject(kOverlayObjectName);
  return object ? object->GetComponent<InspectorOverlay>() : nullptr;
}

}  // namespace

void ShowOverlay(bool visible) {
  std::shared_ptr<InspectorOverlay> overlay = Find();
  if (!overlay) {
    AdInspector::Instance().Enable();
    auto object = plexa::CreateObject(kOverlayObjectName);
    object->DontDestroyOnLoad();
    overlay = object->AddComponent<InspectorOverlay>();
  }
  // Set after the creation, so a first call with false still leaves the object in place and F1
  // working.
  overlay->visible = visible;
}

// Before first use OverlayVisible is false, so the first toggle creates the overlay and shows it.
void ToggleOverlay() { ShowOverlay(!OverlayVisible()); }

bool OverlayVisible() {
  const auto overlay = Find();
  return overlay && overlay->visible;
}

}  // namespace lumora::inspector
