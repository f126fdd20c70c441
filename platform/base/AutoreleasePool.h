// The autorelease pool: objects handed to it are released when it is drained, which the frame
// loop does once at the end of every frame. Pools nest: a test or a tool may push its own and
// drain it early.
#pragma once

#include <vector>

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();   // becomes the current pool
    ~AutoreleasePool();  // drains, then the previous pool is current again
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases everything added so far. Objects autoreleased while draining stay for next time.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

    // The innermost pool; a process-wide one exists from the first use.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> m_objects;
};
