#include "engine/softrender/FrameDamage.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

long area(const PixelRect& rect) {
    return static_cast<long>(rect.w) * rect.h;
}

/// How many pixels more than the two a rectangle around both has.
long growth(const PixelRect& a, const PixelRect& b) {
    return area(a.united(b)) - area(a) - area(b);
}

}  // namespace

void FrameDamage::add(const DrawKey& key, const PixelRect& touched) {
    m_draws.push_back(Draw{key, key.hash(), touched});
}

// Greedy and in order: each draw of this frame takes the first like draw of the last frame
// after the one the draw before it took. That never pairs two draws out of their order, and
// a frame that changes a few draws pairs all the others.
void FrameDamage::match(std::vector<bool>& lastMatched, std::vector<bool>& nowMatched) const {
    std::vector<std::pair<size_t, size_t>> lastByHash;  // (hash, index), by hash, then index
    lastByHash.reserve(m_last.size());
    for (size_t i = 0; i < m_last.size(); ++i) {
        lastByHash.emplace_back(m_last[i].hash, i);
    }
    std::sort(lastByHash.begin(), lastByHash.end());
    size_t next = 0;  // the first draw of the last frame still free to pair
    for (size_t i = 0; i < m_draws.size(); ++i) {
        const size_t hash = m_draws[i].hash;
        auto it =
            std::lower_bound(lastByHash.begin(), lastByHash.end(), std::make_pair(hash, next));
        for (; it != lastByHash.end() && it->first == hash; ++it) {
            if (m_last[it->second].key == m_draws[i].key) {
                lastMatched[it->second] = nowMatched[i] = true;
                next = it->second + 1;
                break;
            }
        }
    }
}

// Rectangles may overlap: each is drawn again whole on its own, so an overlap costs time,
// never pixels. Two are merged where one around both costs little more than the two.
void FrameDamage::damage(std::vector<PixelRect>& rects, const PixelRect& touched) const {
    PixelRect merged = touched.intersection(m_bounds);
    if (merged.isEmpty()) {
        return;
    }
    for (size_t i = 0; i < rects.size();) {
        if (growth(rects[i], merged) <= (area(rects[i]) + area(merged)) / 4) {
            merged = merged.united(rects[i]);
            rects.erase(rects.begin() + static_cast<long>(i));
            i = 0;  // the larger rectangle may now take in one passed over
        } else {
            ++i;
        }
    }
    if (rects.size() < kMostRects) {
        rects.push_back(merged);
        return;
    }
    size_t nearest = 0;
    for (size_t i = 1; i < rects.size(); ++i) {
        if (growth(rects[i], merged) < growth(rects[nearest], merged)) {
            nearest = i;
        }
    }
    rects[nearest] = rects[nearest].united(merged);
}

std::vector<PixelRect> FrameDamage::endFrame() {
    std::vector<PixelRect> rects;
    if (!m_lastKnown) {
        rects.push_back(m_bounds);
    } else {
        std::vector<bool> lastMatched(m_last.size()), nowMatched(m_draws.size());
        match(lastMatched, nowMatched);
        for (size_t i = 0; i < m_last.size(); ++i) {
            if (!lastMatched[i]) {
                damage(rects, m_last[i].touched);
            }
        }
        for (size_t i = 0; i < m_draws.size(); ++i) {
            if (!nowMatched[i]) {
                damage(rects, m_draws[i].touched);
            }
        }
        long damaged = 0;
        for (const PixelRect& rect : rects) {
            damaged += area(rect);
        }
        if (damaged > kMostPartialShare * area(m_bounds)) {
            rects = {m_bounds};
        }
    }
    m_last.swap(m_draws);
    m_lastKnown = true;
    return rects;
}

}  // namespace engine
