/* The engine's amalgamation, compiled as one unit with the few hooks that
 * need its internal structures. The amalgamation is found beside the
 * generated configuration header in the build tree. */
#include "duktape.c"

/* Makes the running thread (and the heap's main thread) reach the
 * interrupt, and with it the deadline check, at its next instruction. Called
 * from the allocator once the deadline has passed, so that a script that
 * catches the failed allocation stops at once. */
void lumbrix_duk_interrupt_now(duk_context *ctx) {
	duk_hthread *thr = (duk_hthread *) ctx;
	thr->interrupt_counter = 0;
	if (thr->heap != NULL && thr->heap->curr_thread != NULL) {
		thr->heap->curr_thread->interrupt_counter = 0;
	}
}
