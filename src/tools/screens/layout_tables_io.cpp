/*
 * Builds the text of a C++ source file that holds the control geometry of the layouts passed in. A
 * first pass writes one constant array per derived layout, a fixed block adds two helper
 * functions, and a second pass lists the layouts, in the order given, inside FrozenLayouts. Both
 * passes ask the same lambda which layouts are hand-given, so an entry refers to an array exactly
 * when the first pass wrote it.
 */
#include <QTextStream>

#include "tools/screens/layout_derive.h"

namespace kaq::board {

QString LayoutTablesSource(const std::vector<LayoutSpec>& layouts) {
    QString text;
    QTextStream out(&text);
    out << "// The control geometry of every scoreboard layout: left, top, width, height in twips\n"
           "// (inside a frame: relative to the frame) and font size in points. Written by\n"
           "// kaq-screens --derive from the reference layouts and the key sizes, then reviewed.\n"
           "#include \"board/layout_geometry.h\"\n\nnamespace kaq::board {\nnamespace {\n\n";
    // The two hand-given layouts are not copied: the tables refer to them.
    const auto given = [](const QString& name) -> const char* {
        if (name == "DERIZ1920x1080") return "ReferenceGeometry()";
        if (name == "DERIZ1920x1080T") return "TournamentReferenceGeometry()";
        return nullptr;
    };
    for (const auto& layout : layouts) {
        if (given(layout.Name)) continue;
        // The layout name becomes part of an identifier, so it may hold only letters, digits and
        // underscores, and must not occur twice.
        out << "const ControlGeom k" << layout.Name << "[] = {\n";
        for (const auto& c : layout.Controls) {
            // Names go between the quotes unescaped, so they must contain no quote or backslash.
            out << "    {\"" << c.Name << "\", " << c.Left << ", " << c.Top << ", " << c.Width << ", " << c.Height
                << ", " << c.Font << "},\n";
        }
        out << "};\n\n";
    }
    out << "template <size_t N>\nLayoutSpec Frozen(const char* name, const ControlGeom (&table)[N]) {\n"
           "    LayoutSpec spec = LayoutHeader(name);\n"
           "    spec.Controls.assign(table, table + N);\n"
           "    return spec;\n}\n\n"
           "LayoutSpec Given(const char* name, const std::vector<ControlGeom>& controls) {\n"
           "    LayoutSpec spec = LayoutHeader(name);\n"
           "    spec.Controls = controls;\n"
           "    return spec;\n}\n\n}  // namespace\n\n"
           "const std::vector<LayoutSpec>& FrozenLayouts() {\n"
           "    static const std::vector<LayoutSpec> layouts = {\n";
    for (const auto& layout : layouts) {
        // The reference text goes out without quotes because it is a call in the generated code.
        if (const char* reference = given(layout.Name))
            out << "        Given(\"" << layout.Name << "\", " << reference << "),\n";
        else
            out << "        Frozen(\"" << layout.Name << "\", k" << layout.Name << "),\n";
    }
    out << "    };\n    return layouts;\n}\n\n}  // namespace kaq::board\n";
    return text;
}

}  // namespace kaq::board
