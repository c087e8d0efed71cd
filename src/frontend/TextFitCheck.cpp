/*
 * Loads the scene for each pair of language and screen size in a short-lived world, and turns each
 * text that TextFit::Overflowing returns into a report line. One ImGui context and one set of
 * fonts serve all the pairs, while the world, its tree and the log capture last for a single pair.
 * The caller's ImGui context is made current again at the end.
 */
#include "frontend/TextFitCheck.h"

#include <imgui.h>

#include <sstream>

#include "engine/base/ClassState.h"
#include "engine/base/Log.h"
#include "engine/ui/TextElement.h"
#include "engine/world/World.h"
#include "frontend/TextFit.h"
#include "frontend/UiFonts.h"
#include "frontend/UiTree.h"

namespace frontend {

std::vector<std::string> TextFitCheck::Problems(const std::vector<Language>& languages,
                                                const Loader& load,
                                                const std::vector<engine::Vec2>& screens,
                                                size_t* checked) {
    std::vector<std::string> problems;
    // The game's font, built on the CPU as the window builds it.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    UiFonts fonts;
    // Without the game's font the sizes measured would be another font's.
    if (engine::Result<void> loaded = fonts.Load(); !loaded) problems.push_back(loaded.Error());
    // Cleared once for the whole run, so a text is counted again for each language and screen it
    // appears in.
    if (checked) *checked = 0;
    for (const Language& language : languages) {
        for (const engine::Vec2 screen : screens) {
            std::vector<TextFit::Overflow> over;
            {
                engine::Log::Capture quiet;  // the scene's own lines are not the check's
                engine::World world;
                world.SetScreenSize(screen);
                load(world, language.name);
                // Activates the element's own object and each ancestor up to the root, before the
                // tree is built from the world.
                for (engine::TextElement* t : engine::FindAll<engine::TextElement>(true))
                    for (engine::Transform* at = &t->GetTransform(); at; at = at->Parent())
                        at->GetObject().SetActive(true);
                UiTree tree;
                tree.Build(world);
                // The same test picks the texts to count and the texts to lay out, so keyOf.at()
                // below finds a key for each overflow.
                const auto known = [&](const std::string& s) {
                    return language.keyOf.count(s) > 0;
                };
                if (checked)
                    for (const UiTree::Item& item : tree.Items())
                        if (auto* t = dynamic_cast<const engine::TextElement*>(item.element))
                            *checked += known(t->text) ? 1 : 0;
                over = TextFit::Overflowing(tree, fonts.Text(), known);
            }
            // Runs after the block above has destroyed the tree and the world, and before the next
            // scene is loaded. The overflows outlive that block because they hold their own
            // strings.
            engine::ClassState::ResetAll();
            for (const TextFit::Overflow& o : over) {
                std::ostringstream line;
                line << language.file << ": " << language.keyOf.at(o.text) << " (\"" << o.text
                     << "\") does not fit " << o.object << ", a box of " << o.box.x << " x "
                     << o.box.y << ", at " << screen.x << " x " << screen.y
                     << " even wrapped at the minimum size";
                problems.push_back(line.str());
            }
        }
    }
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
    return problems;
}

}  // namespace frontend
