# Lettrax: `make run` sets up, builds and starts the program; `make test` sets
# up and runs every test (see README.md).

JOBS      ?= $(shell nproc)
RELEASE   := build/release
CHECK     := build/check
export CCACHE_DIR ?= $(CURDIR)/build/ccache
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
CMAKE_COMMON := -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
                -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

.PHONY: deps build run install test check-build clean

deps:
	@sh scripts/install-deps.sh

$(RELEASE)/build.ninja: | deps
	cmake -S . -B $(RELEASE) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLETTRAX_TESTS=OFF

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

run: build
	$(RELEASE)/app/lettrax

# Installs the program with its menu entries, icon and file types
# (PREFIX=/usr/local for everyone, as root).
PREFIX ?= $(HOME)/.local
install: build
	cmake --install $(RELEASE) --prefix "$(PREFIX)"
	-update-mime-database "$(PREFIX)/share/mime" 2>/dev/null
	-update-desktop-database "$(PREFIX)/share/applications" 2>/dev/null
	-gtk-update-icon-cache -f -t "$(PREFIX)/share/icons/hicolor" 2>/dev/null

# One sanitizer build serves the tests, the fuzz targets and the benchmarks.
$(CHECK)/build.ninja: | deps
	cmake -S . -B $(CHECK) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug \
	      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
	      -DLETTRAX_SANITIZE=ON -DLETTRAX_FUZZ=ON

check-build: deps $(CHECK)/build.ninja
	cmake --build $(CHECK) -j $(JOBS)

test: check-build
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir $(CHECK) --output-on-failure -j $(JOBS)

clean:
	rm -rf build
