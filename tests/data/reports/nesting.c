/*
 * Counts 3 down to 0, printing each value, and exits with 0 through case 0.
 */
#include <stdio.h>

/* Counts down and says so. */
static int count_down(int n)
{
	while (n > 0) {
		if (n % 2 == 0) {
			printf("%d is even\n", n);
		} else {
			printf("%d\n", n);
		}
		n--;
	}
	return n;
}

int main(void)
{
	switch (count_down(3)) {
	case 0:
		return 0;
	default:
		return 1;
	}
}
