# Entry points: `make play` builds and starts the game, `make test` builds and runs every test.
BUILD ?= build
# make install PREFIX=... DESTDIR=...: where the program, its assets and desktop files go.
PREFIX ?= /usr/local
TYPE  ?= RelWithDebInfo
JOBS  ?= $(shell nproc)

.PHONY: all deps configure build play test sanitize bench crash-test fuzz clean web web-serve

all: build

deps:
	@tools/install-deps.sh

# The web build's site, which the browser test in `make test` loads (see `make web` below).
WEB_BUILD ?= build-web

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DTACKLO_WEB_SITE=$(abspath $(WEB_BUILD))/site $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only the program and the assets it loads, not the tests, tools and benchmarks.
play: configure
	@tools/build-steps.sh $(BUILD) $(JOBS) playable
	@tools/play.sh $(BUILD)

test: build web
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in SAN_BUILD, where
# every report stops the test that made it. SAN_LABELS, a ctest label expression over the test
# folders' names (`engine|play`; also fuzz for the corpus replays and soak), picks tests; all of
# them run when it is empty. The benchmarks are left out: they test nothing.
SAN_BUILD  ?= build-asan
SAN_TYPE   ?= RelWithDebInfo
SAN_LABELS ?=
# With SAN_LABELS set only the programs of the tests it picks are built (tools/test-programs.sh),
# not the whole tree.
sanitize:
	@$(MAKE) --no-print-directory BUILD=$(SAN_BUILD) TYPE=$(SAN_TYPE) \
	  CMAKE_ARGS="-DTACKLO_SANITIZE=ON -DTACKLO_BENCH=OFF $(CMAKE_ARGS)" configure
	@cmake --build $(SAN_BUILD) -j$(JOBS) \
	  $(if $(SAN_LABELS),--target $$(tools/test-programs.sh $(SAN_BUILD) '$(SAN_LABELS)'))
	@ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS) $(if $(SAN_LABELS),-L '$(SAN_LABELS)')

install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@tools/bench.sh $(BUILD)

# Kills a process that saves in a tight loop KILLS times, for the progress file and the in-level
# file, and checks each time that the file left behind is whole and loads; then kills the game
# itself PLAY_KILLS times at random moments of a scripted puzzle and checks that Continue resumes
# a legal position no older than the last settled move. In both, every other kill is timed from
# the program's start, so that start-up and the first save are cut too.
KILLS ?= 2000
PLAY_KILLS ?= 200
PLAY_KILL_JOBS ?= 4
crash-test: build
	@$(BUILD)/tools/tacklo-progress-crash --kills $(KILLS)
	@if [ -x $(BUILD)/tools/tacklo-inlevel-crash ]; then $(BUILD)/tools/tacklo-inlevel-crash --kills $(KILLS); fi
	@SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
	  $(BUILD)/tools/tacklo-play-crash --program $(BUILD)/tacklo-blocks --kills $(PLAY_KILLS) --jobs $(PLAY_KILL_JOBS)

# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan in FUZZ_BUILD and runs each for
# FUZZ_SECONDS, starting from the seed corpus the project's code makes and the inputs that once
# found faults, with tests/fuzz/<target>.dict as its dictionary where there is one; every UB
# report counts as a crash. What the fuzzer adds stays in $(FUZZ_BUILD)/fuzz/corpus, and anything
# it finds lands in $(FUZZ_BUILD)/fuzz/found (copy it to tests/fuzz/crashes/<target>/ with the fix).
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 1
FUZZ_TARGETS := progress_file in_level_image text_xml sheet_plist catalogue_source level_defs png_decoder \
  script_parser desktop_settings sound_load
fuzz:
	@tools/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTACKLO_SANITIZE=ON -DTACKLO_FUZZ=ON -DTACKLO_BENCH=OFF \
	  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$(CURDIR)/tests/fuzz/coverage-ignore.txt" \
	  $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) \
	  $(addsuffix _replay,$(addprefix fuzz_,$(FUZZ_TARGETS)))
	@set -e; root=$(abspath $(FUZZ_BUILD)); for t in $(FUZZ_TARGETS); do \
	  mkdir -p $$root/fuzz/corpus/$$t $$root/fuzz/found $$root/fuzz/logs/$$t; \
	  env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	    $$root/tests/fuzz/fuzz_$${t}_replay --make-seeds $$root/fuzz/seeds/$$t >/dev/null; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s, $(FUZZ_JOBS) job(s); logs in $$root/fuzz/logs/$$t"; \
	  cd $$root/fuzz/logs/$$t && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	    $$root/tests/fuzz/fuzz_$$t $$root/fuzz/corpus/$$t $$root/fuzz/seeds/$$t \
	    $$([ -d $(CURDIR)/tests/fuzz/crashes/$$t ] && echo $(CURDIR)/tests/fuzz/crashes/$$t) \
	    $$([ -f $(CURDIR)/tests/fuzz/$$t.dict ] && echo -dict=$(CURDIR)/tests/fuzz/$$t.dict) \
	    -max_total_time=$(FUZZ_SECONDS) $$([ $(FUZZ_JOBS) -gt 1 ] && echo -jobs=$(FUZZ_JOBS) -workers=$(FUZZ_JOBS)) \
	    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix=$$root/fuzz/found/$$t- ; \
	  cd $(CURDIR); \
	done

# The web build: the game compiled to WebAssembly as a static site in $(WEB_BUILD)/site, from the
# native tree's assets and libraries built from Debian's sources (cached outside the tree, see
# tools/web/build-deps.sh). `make web-serve` serves the site on this machine's network.
WEB_PORT  ?= 8080
export NODE_PATH ?= /usr/share/nodejs

# CMake's cache keeps the libraries it found: a new prefix starts the configuration afresh.
web: build
	@prefix=$$(JOBS=$(JOBS) tools/web/build-deps.sh) && \
	  if [ "$$(cat $(WEB_BUILD)/cmake/deps-prefix 2>/dev/null)" != "$$prefix" ]; then \
	    rm -f $(WEB_BUILD)/cmake/CMakeCache.txt; fi && \
	  emcmake cmake -S . -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_PREFIX_PATH=$$prefix -DCMAKE_FIND_ROOT_PATH=$$prefix \
	    -DTACKLO_NATIVE_BUILD=$(abspath $(BUILD)) -DTACKLO_WEB_SITE=$(abspath $(WEB_BUILD))/site >/dev/null && \
	  echo "$$prefix" > $(WEB_BUILD)/cmake/deps-prefix
	@cmake --build $(WEB_BUILD)/cmake -j$(JOBS)
	@echo "web: the site is in $(WEB_BUILD)/site"

web-serve: web
	@tools/web/serve.sh $(WEB_BUILD)/site $(WEB_PORT)

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
