# The two commands of the README: `make test` and `make demo`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
# No "Entering/Leaving directory" lines from the sub-makes of the build.
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRIX_WERROR=ON

.PHONY: all deps configure build test demo skin-demo package bench sanitize fuzz clean gallery

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

# A small skinned window with a soft shadow (skin pictures drawn from code):
# a real window when DISPLAY is set, otherwise pictures in $(BUILD)/skin-demo.
skin-demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target skin-window
	@$(BUILD)/examples/skin-window/skin-window $(BUILD)/examples/skin-window/shadow-skin.png \
	  $(BUILD)/examples/skin-window/panel-skin.png $(if $(DISPLAY),,--snapshot $(BUILD)/skin-demo)

# Debian packages of the launcher and the reference service, in $(BUILD)/packages.
package: build
	@cd $(BUILD) && cpack -G DEB -B packages

# The contact sheet of what the graphics library draws, docs/gallery.png.
gallery: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lumbrix-gallery
	@$(BUILD)/tools/gallery/lumbrix-gallery docs/gallery.png

bench: build
	@scripts/install-deps bench
	@for b in $(BUILD)/bench/*_bench; do $$b; done
	@bench/service-load.sh $(BUILD)

# AddressSanitizer and UndefinedBehaviorSanitizer in a build tree of their own.
sanitize: export LSAN_OPTIONS = suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-asan \
	  CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DLUMBRIX_WERROR=ON -DLUMBRIX_SANITIZE=ON"

# The fuzz targets with libFuzzer (clang), in a build tree of their own; the
# project's libraries carry coverage instrumentation there. Run them all with
# scripts/fuzz-all [-t SECONDS], or one with e.g.
# build-fuzz/fuzz/authcode_fuzz NEW_CORPUS_DIR fuzz/corpus/authcode
# (libFuzzer writes what it finds into the first directory).
fuzz: deps
	@scripts/install-deps fuzz
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DLUMBRIX_FUZZ=ON -DLUMBRIX_SANITIZE=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

clean:
	rm -rf $(BUILD) build-asan build-fuzz
