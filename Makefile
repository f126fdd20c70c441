# Entry points: `make play` builds and starts the game, `make test` builds and runs every test.
BUILD ?= build
# make install PREFIX=... DESTDIR=...: where the program, its assets and desktop files go.
PREFIX ?= /usr/local
TYPE  ?= RelWithDebInfo
JOBS  ?= $(shell nproc)

# Sanitizer builds run our asset tools and tests; leaks inside system libraries are not ours.
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tools/lsan.supp

.PHONY: all deps configure build play test bench crash-test clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

play: build
	@tools/play.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@tools/bench.sh $(BUILD)

# Kills a process that saves in a tight loop KILLS times, for the progress file and the in-level
# file, and checks each time that the file left behind is whole and loads.
KILLS ?= 2000
crash-test: build
	@$(BUILD)/tools/tacklo-progress-crash --kills $(KILLS)
	@if [ -x $(BUILD)/tools/tacklo-inlevel-crash ]; then $(BUILD)/tools/tacklo-inlevel-crash --kills $(KILLS); fi

clean:
	rm -rf $(BUILD)
