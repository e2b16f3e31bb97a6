#pragma once
// The top-level windows of an X display as the server stacks them, followed through the notices
// the server sends about the root's children. The server queues every notice for this client, so
// the history misses no state however late it is read: unlike a look at the screen at a moment,
// a busy machine cannot make it skip the windows that were in front only briefly.
#include <xcb/xcb.h>

#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kaq::test {

class StackHistory {
public:
    // The window in front (the top-most mapped one) from one change to the next.
    struct Front {
        quint64 Window;
        QRect Geometry;
        bool operator==(const Front&) const = default;
    };

    explicit StackHistory(const QString& display) : connection_(xcb_connect(display.toLatin1().constData(), nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        // The windows already there, from the bottom up.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
        if (!tree) return;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            stack_.push_back({children[i], attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED, {}});
            std::free(attributes);
        }
        std::free(tree);
        ok_ = true;
    }
    ~StackHistory() { xcb_disconnect(connection_); }
    StackHistory(const StackHistory&) = delete;
    StackHistory& operator=(const StackHistory&) = delete;

    bool Connected() const { return ok_; }

    // Takes in the notices that came since the last call: the fronts, oldest first.
    const std::vector<Front>& Fronts() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            Apply(event);
            std::free(event);
            const auto front = std::find_if(stack_.rbegin(), stack_.rend(), [](const Window& w) { return w.Mapped; });
            if (front == stack_.rend()) continue;
            const Front now{front->Id, front->Geometry};
            if (fronts_.empty() || !(fronts_.back() == now)) fronts_.push_back(now);
        }
        return fronts_;
    }

private:
    struct Window {
        xcb_window_t Id;
        bool Mapped;
        QRect Geometry;
    };

    std::vector<Window>::iterator Find(xcb_window_t id) {
        return std::find_if(stack_.begin(), stack_.end(), [id](const Window& w) { return w.Id == id; });
    }
    // `id` put right above `below`, or at the bottom without one.
    void Restack(xcb_window_t id, xcb_window_t below) {
        const auto it = Find(id);
        if (it == stack_.end()) return;
        const Window moved = *it;
        stack_.erase(it);
        const auto under = below == XCB_NONE ? stack_.end() : Find(below);
        stack_.insert(under == stack_.end() ? stack_.begin() : under + 1, moved);
    }

    void Apply(const xcb_generic_event_t* event) {
        switch (event->response_type & ~0x80) {
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (e->parent == root_) stack_.push_back({e->window, false, QRect(e->x, e->y, e->width, e->height)});
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (const auto it = Find(e->window); it != stack_.end()) stack_.erase(it);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (const auto it = Find(e->window); it != stack_.end()) it->Mapped = true;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (const auto it = Find(e->window); it != stack_.end()) it->Mapped = false;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (const auto it = Find(e->window); it != stack_.end())
                it->Geometry = QRect(e->x, e->y, e->width, e->height);
            Restack(e->window, e->above_sibling);
            break;
        }
        case XCB_CIRCULATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
            const auto it = Find(e->window);
            if (it == stack_.end()) break;
            const Window moved = *it;
            stack_.erase(it);
            stack_.insert(e->place == XCB_PLACE_ON_TOP ? stack_.end() : stack_.begin(), moved);
            break;
        }
        default: break;
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    bool ok_ = false;
    std::vector<Window> stack_;  // from the bottom up
    std::vector<Front> fronts_;
};

}  // namespace kaq::test
