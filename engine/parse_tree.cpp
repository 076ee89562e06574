// Memory for parse trees and statements: chunks handed out byte by byte and rewound, so that the
// nodes of a script take what they need and the chunks serve one evaluation after another.
#include "engine/parse_tree.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kFirstChunkBytes = size_t{16} << 10;
constexpr size_t kLargestChunkBytes = size_t{1} << 20;

static_assert(sizeof(ExprNode) % alignof(ExprNode) == 0 && sizeof(Statement) % alignof(ExprNode) == 0 &&
                  sizeof(ChainBlock) % alignof(ExprNode) == 0 && alignof(ChainBlock) <= alignof(ExprNode) &&
                  alignof(Statement) <= alignof(ExprNode) && alignof(ExprNode) <= alignof(std::max_align_t),
              "records placed one after another in a chunk stay aligned");

}  // namespace

NodeArena::~NodeArena() {
    for (const Chunk& chunk : m_chunks) std::free(chunk.memory);
}

Statement* NodeArena::NewStatement() { return new (Take(sizeof(Statement))) Statement{}; }

ChainBlock* NodeArena::NewChainBlock() {
    auto* block = new (Take(sizeof(ChainBlock))) ChainBlock;  // the links are written as they come
    block->next = nullptr;
    block->count = 0;
    return block;
}

void NodeArena::NextChunk(size_t bytes) {
    // Chunks past the current one are left from before a rewind: the next is taken when it fits.
    if (!m_chunks.empty() && m_current + 1 < m_chunks.size() && m_chunks[m_current + 1].size >= bytes) {
        const Chunk& chunk = m_chunks[++m_current];
        m_next = chunk.memory;
        m_end = chunk.memory + chunk.size;
        return;
    }
    const size_t size = std::max(bytes, m_chunks.empty() ? kFirstChunkBytes
                                                         : std::min(m_chunks.back().size * 2, kLargestChunkBytes));
    m_chunks.reserve(m_chunks.size() + 1);
    auto* memory = static_cast<std::byte*>(std::malloc(size));
    if (!memory) throw std::bad_alloc();
    // A new chunk goes right after the current one, so the chunks in use stay in order.
    const size_t at = m_chunks.empty() ? 0 : m_current + 1;
    m_chunks.insert(m_chunks.begin() + static_cast<ptrdiff_t>(at), Chunk{memory, size});
    m_current = at;
    m_next = memory;
    m_end = memory + size;
}

NodeArena::Position NodeArena::Here() const {
    if (m_chunks.empty()) return {};
    return {m_current, static_cast<size_t>(m_next - m_chunks[m_current].memory)};
}

void NodeArena::Rewind(Position position) {
    if (m_chunks.empty()) return;
    m_current = position.chunk;
    const Chunk& chunk = m_chunks[m_current];
    m_next = chunk.memory + position.used;
    m_end = chunk.memory + chunk.size;
}

void NodeArena::Release() {
    if (m_chunks.empty()) return;
    for (size_t i = 1; i < m_chunks.size(); ++i) std::free(m_chunks[i].memory);
    m_chunks.resize(1);
    Rewind({});
}
