// Memory for parse trees and statements, recycled within one engine: parsing every text afresh
// makes and releases the same few objects on every evaluation.
#include "engine/parse_tree.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

struct NodeArena::Block {
    Block* next;
    uint32_t capacity;
    ExprNode* Nodes() { return reinterpret_cast<ExprNode*>(this + 1); }
};
static_assert(sizeof(NodeArena::Block) % alignof(ExprNode) == 0, "nodes follow the block header");

namespace {

constexpr uint32_t kFirstBlockNodes = 16;
constexpr uint32_t kLargestBlockNodes = 4096;

int SizeClass(uint32_t capacity) {
    if (capacity == kFirstBlockNodes) return ParsePool::kSmallBlockClass;
    if (capacity == kFirstBlockNodes * 4) return ParsePool::kLargeBlockClass;
    return -1;
}

void* Allocate(size_t size) {
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

ParsePool::~ParsePool() {
    for (Link*& top : m_top)
        while (top) std::free(std::exchange(top, top->next));
}

void* ParsePool::Take(int sizeClass) {
    Link*& top = m_top[sizeClass];
    if (!top) return nullptr;
    --m_count[sizeClass];
    return std::exchange(top, top->next);
}

void ParsePool::Keep(int sizeClass, void* memory) {
    if (m_count[sizeClass] == kKeptPerClass) {
        std::free(memory);
        return;
    }
    ++m_count[sizeClass];
    m_top[sizeClass] = new (memory) Link{m_top[sizeClass]};
}

void NodeArena::Grow() {
    const uint32_t capacity = m_blocks ? std::min(m_blocks->capacity * 4, kLargestBlockNodes) : kFirstBlockNodes;
    const int sizeClass = SizeClass(capacity);
    void* memory = m_pool && sizeClass >= 0 ? m_pool->Take(sizeClass) : nullptr;
    if (!memory) memory = Allocate(sizeof(Block) + capacity * sizeof(ExprNode));
    m_blocks = new (memory) Block{m_blocks, capacity};
    m_next = m_blocks->Nodes();
    m_end = m_next + capacity;
}

NodeArena::~NodeArena() {
    while (m_blocks) {
        Block* block = std::exchange(m_blocks, m_blocks->next);
        const int sizeClass = SizeClass(block->capacity);
        if (m_pool && sizeClass >= 0)
            m_pool->Keep(sizeClass, block);
        else
            std::free(block);
    }
}

void* Statement::operator new(size_t size, ParsePool& pool) {
    if (void* p = pool.Take(ParsePool::kStatementClass)) return p;
    return Allocate(size);
}

void Statement::operator delete(void* p, ParsePool& pool) { pool.Keep(ParsePool::kStatementClass, p); }

void Statement::operator delete(Statement* p, std::destroying_delete_t) {
    ParsePool* pool = p->nodes.Pool();
    p->~Statement();
    if (pool)
        pool->Keep(ParsePool::kStatementClass, p);
    else
        ::operator delete(p);
}
